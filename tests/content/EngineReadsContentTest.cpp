// The engine's own readers accept every sprite sheet and skeleton in the generated tree, whoever
// generated it: no parse error, no log line, every region an attachment names in its atlas.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/base/Log.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonJson.h"
#include "tests/engine/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using content_test::contentDir;

using enginetest::LogCapture;

// Built from the byte range, so the length is kept even if the file holds zero bytes.
std::string text(const fs::path& file) {
    const auto bytes = content_test::readBytes(file);
    return {bytes.begin(), bytes.end()};
}

// Names a file in messages by its place in the content tree, without the build's own folder.
std::string shortName(const fs::path& file) {
    return file.lexically_relative(contentDir()).string();
}

TEST(EngineReadsContent, EverySpriteSheet) {
    int sheets = 0;
    for (const auto& entry : fs::recursive_directory_iterator(contentDir())) {
        if (entry.path().extension() != ".plist") continue;
        ++sheets;
        // Declared inside the loop so that the lines checked below belong to this sheet alone.
        LogCapture log;
        const auto sheet = engine::SpriteSheet::parse(text(entry.path()), shortName(entry.path()));
        ASSERT_TRUE(sheet.has_value()) << shortName(entry.path());
        EXPECT_TRUE(log.lines.empty()) << shortName(entry.path()) << ": " << log.lines.front();
        // Compares the engine's frame count with that of the tests' separate pugixml reader, so a
        // frame the engine drops without logging still shows.
        EXPECT_EQ(sheet->frames.size(), content_test::readSheet(entry.path()).names.size())
            << shortName(entry.path());
        for (const auto& frame : sheet->frames) {
            // Frames must be stored upright and with their full width, not turned or trimmed at
            // the sides.
            EXPECT_FALSE(frame.rotated) << frame.name;
            EXPECT_EQ(frame.originalSize.width, frame.rect.size.width) << frame.name;
        }
    }
    // Keeps the test from passing on a tree where the walk finds few or no sheets.
    EXPECT_GE(sheets, 4);
}

TEST(EngineReadsContent, EverySkeletonWithItsAtlas) {
    for (const auto& entry : fs::recursive_directory_iterator(contentDir())) {
        const auto& json = entry.path();
        auto atlasPath = json;
        atlasPath.replace_extension(".atlas");
        // A .json file counts as a skeleton only if an .atlas of the same name lies beside it, as
        // ed_1.json has ed_1.atlas; other JSON files are skipped.
        if (json.extension() != ".json" || !fs::exists(atlasPath)) continue;
        LogCapture log;
        auto atlas = engine::Atlas::createFromText(
            text(atlasPath), "",
            [](const std::string&) { return engine::Ref<engine::Texture2D>(); },
            shortName(atlasPath));
        ASSERT_TRUE(atlas) << shortName(atlasPath);
        ASSERT_FALSE(atlas->pages().empty()) << shortName(atlasPath);
        EXPECT_TRUE(fs::exists(atlasPath.parent_path() / atlas->pages().front().name))
            << shortName(atlasPath) << ": page " << atlas->pages().front().name;
        // The pages are not loaded here (no renderer); their files are checked above.
        std::erase_if(log.lines, [](const std::string& line) {
            // Drops only the lines about page images, which are expected because the loader above
            // returns an empty texture. Whatever else the atlas logged stays and fails the check
            // below.
            return line.find("page image") != std::string::npos;
        });
        // The reader is given the atlas parsed above, so the regions that attachments name are
        // looked up in the skeleton's own atlas.
        engine::SkeletonJson reader(atlas);
        const auto data = reader.readText(text(json), shortName(json));
        ASSERT_TRUE(data) << shortName(json) << ": " << reader.error();
        // Runs after readText, so it covers lines left from the atlas as well as those logged
        // while reading the skeleton.
        EXPECT_TRUE(log.lines.empty()) << shortName(json) << ": " << log.lines.front();
        EXPECT_FALSE(data->animations.empty()) << shortName(json);
    }
}

}  // namespace
