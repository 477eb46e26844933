/*
 * Checks how file names are resolved against an ordered list of search paths, and how files are
 * read, written and removed, on real files in a temporary directory. The fixture puts one name in
 * two directories, so the order of the search shows in the contents read. The file utilities are a
 * shared instance whose paths outlast a call, so each test ends by destroying it. Failures are
 * expected as empty results or false, and the captured log shows which of them are reported.
 */
#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AtomicFile.h"
#include "tests/engine/assets/TestFiles.h"

using engine::FileUtils;
using enginetest::LogCapture;
using enginetest::readFile;
using enginetest::TempDir;
using enginetest::writeFile;

namespace {

// Directory `a` is searched before `b`. `shared.txt` is in both, while `only_b.txt` and the `sub`
// directory can be found only by going on to the second path.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFile(dir / "a/shared.txt", "from a");
        writeFile(dir / "b/shared.txt", "from b");
        writeFile(dir / "b/only_b.txt", "only b");
        writeFile(dir / "b/sub/deep.txt", "deep");
        files()->setSearchPaths({dir / "a", dir / "b"});  // no trailing slash on purpose
    }
    // Drops the search and writable paths a test has set, which would otherwise still apply in the
    // next one.
    void TearDown() override { FileUtils::destroyInstance(); }

    static FileUtils* files() { return FileUtils::getInstance(); }

    TempDir dir;
    LogCapture logs;
};

TEST_F(FileUtilsTest, FirstSearchPathThatHasTheFileWins) {
    EXPECT_EQ(files()->fullPathForFilename("shared.txt"), dir / "a/shared.txt");
    EXPECT_EQ(files()->fullPathForFilename("only_b.txt"), dir / "b/only_b.txt");
    EXPECT_EQ(files()->fullPathForFilename("sub/deep.txt"), dir / "b/sub/deep.txt");

    // The `true` puts the path in front although `b` is already in the list, so the same name now
    // resolves to the other file. Paths are stored with a trailing slash, even when given without
    // one.
    files()->addSearchPath(dir / "b", true);
    EXPECT_EQ(files()->getSearchPaths().front(), dir / "b/");
    EXPECT_EQ(files()->getStringFromFile("shared.txt"), "from b");
}

TEST_F(FileUtilsTest, AbsolutePathPassesThroughTheSearchPaths) {
    // This directory is in neither search path, so only the absolute name can lead to the file.
    writeFile(dir / "elsewhere/x.txt", "x");
    EXPECT_EQ(files()->fullPathForFilename(dir / "elsewhere/x.txt"), dir / "elsewhere/x.txt");
    EXPECT_EQ(files()->fullPathForFilename(dir / "elsewhere/none.txt"), "");
}

TEST_F(FileUtilsTest, MissingFileGivesEmptyPathAndOneLogLine) {
    EXPECT_EQ(files()->fullPathForFilename("nothing.png"), "");
    EXPECT_EQ(files()->fullPathForFilename("nothing.png"), "");
    // The second lookup of the same name fails just as the first did but adds no line.
    EXPECT_EQ(logs.count("nothing.png"), 1u);
    EXPECT_FALSE(files()->isFileExist("nothing.png"));
    EXPECT_TRUE(files()->getStringFromFile("nothing.png").empty());
    EXPECT_TRUE(files()->getDataFromFile("nothing.png").empty());
}

TEST_F(FileUtilsTest, ExistenceIsForRegularFilesOnly) {
    EXPECT_TRUE(files()->isFileExist("only_b.txt"));
    // `sub` does exist under `b`, so this is false because it is a directory and not because it is
    // missing.
    EXPECT_FALSE(files()->isFileExist("sub"));
    EXPECT_FALSE(files()->isFileExist(dir / "b"));
    EXPECT_TRUE(logs.lines.empty()) << "an existence test expects misses and stays quiet";
}

TEST_F(FileUtilsTest, OddNamesAreMissesNotCrashes) {
    // The second name needs its explicit length: 10 characters, a zero byte and 4 more make 15,
    // and without the length the string would end at the zero.
    const std::string cases[] = {
        "",
        std::string("shared.txt\0.png", 15),  // would stand for shared.txt in a C path
        "sub/",
        std::string(5000, 'x'),
        "../../../../../../../../nonexistent",
        "\xff\xfe\x01",
    };
    for (const auto& name : cases) {
        // The length is printed instead of the name, since some of the names are unprintable or
        // thousands of characters long.
        EXPECT_EQ(files()->fullPathForFilename(name), "") << name.size();
        EXPECT_TRUE(files()->getDataFromFile(name).empty());
    }
}

TEST_F(FileUtilsTest, ReadsTheWholeFileWithAnyBytes) {
    // The size is 7 bytes past a multiple of 1024, so a reader that works in blocks must also
    // handle a short last one. The pattern repeats every 251 bytes, out of step with such blocks,
    // so a lost or doubled block changes the contents. Its values run from 0 to 250 and include
    // zero bytes.
    std::string bytes(200 * 1024 + 7, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31 % 251);
    writeFile(dir / "b/big.bin", bytes);

    EXPECT_EQ(files()->getStringFromFile("big.bin"), bytes);
    auto data = files()->getDataFromFile("big.bin");
    ASSERT_EQ(data.size(), bytes.size());
    // `char` may be signed, so bytes above 127 would compare as negative numbers without the cast.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), bytes.begin(),
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));

    // An empty file and a missing one both read as an empty string; only the existence test tells
    // them apart.
    writeFile(dir / "b/empty.txt", "");
    EXPECT_TRUE(files()->isFileExist("empty.txt"));
    EXPECT_EQ(files()->getStringFromFile("empty.txt"), "");
}

TEST_F(FileUtilsTest, NoSearchPathsMeansTheCurrentDirectory) {
    files()->setSearchPaths({});
    // The working directory belongs to the whole process, so it is saved here and put back at the
    // end. The checks between are EXPECT, which do not leave the test early.
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir / "b");
    // With no search paths the name comes back as given, still relative, so it is valid only while
    // the working directory stays the same.
    EXPECT_EQ(files()->fullPathForFilename("only_b.txt"), "only_b.txt");
    files()->setSearchPaths({""});
    EXPECT_EQ(files()->getStringFromFile("sub/deep.txt"), "deep");
    std::filesystem::current_path(cwd);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash) {
    files()->setWritablePath(dir / "save/nested");
    EXPECT_EQ(files()->getWritablePath(), dir / "save/nested/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "save/nested"));
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsTheDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The value is copied because changing the variable may invalidate the pointer from getenv.
    // Afterwards `saved` is only tested for null, to tell a variable that was unset from one that
    // was empty.
    std::string previous = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // The path must be asked for while the changed variable is in place. The checks wait until it
    // has been restored.
    std::string path = FileUtils::getInstance()->getWritablePath();
    if (saved) {
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(path, dir / "data/gamepack/");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(FileUtilsTest, WriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    files()->setWritablePath(dir / "save");
    const std::string target = files()->getWritablePath() + "picture.bin";
    ASSERT_TRUE(files()->writeDataToFile({1, 2, 3}, target));
    ASSERT_TRUE(files()->writeStringToFile("replaced", target));
    EXPECT_EQ(readFile(target), "replaced");
    EXPECT_EQ(files()->getStringFromFile(target), "replaced");

    // Counting what is in the directory shows a leftover temporary file under whatever name it
    // has; only the target may remain.
    size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir / "save"))
        ++entries;
    EXPECT_EQ(entries, 1u);

    EXPECT_TRUE(files()->removeFile(target));
    EXPECT_FALSE(files()->isFileExist(target));
    // Removing a file that is already gone counts as a failure.
    EXPECT_FALSE(files()->removeFile(target));
}

TEST_F(FileUtilsTest, FailedWriteIsReportedAndKeepsNothing) {
    // A write does not create missing parent directories, and the last check makes sure that not
    // even the first of them appeared.
    EXPECT_FALSE(files()->writeStringToFile("x", dir / "no/such/dir/file.txt"));
    EXPECT_FALSE(files()->writeStringToFile("x", ""));
    EXPECT_GE(logs.lines.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// The web's storage is saved on each commit: a failed write must not count as one.
TEST_F(FileUtilsTest, OnlyWritesThatCommitAreObserved) {
    std::vector<std::string> committed;
    // The observer is shared by all writes and refers to the local list, so it must be cleared
    // before the test returns.
    engine::AtomicFile::setCommitObserver(
        [&](const std::string& target) { committed.push_back(target); });
    files()->setWritablePath(dir / "save");
    const std::string target = files()->getWritablePath() + "settings.json";
    EXPECT_TRUE(files()->writeStringToFile("{}", target));
    EXPECT_FALSE(files()->writeStringToFile("x", dir / "no/such/dir/file.txt"));
    engine::AtomicFile::setCommitObserver(nullptr);
    // This write succeeds after the observer is gone, so the list must still hold just the first
    // one.
    EXPECT_TRUE(files()->writeStringToFile("{}", target));
    EXPECT_EQ(committed, std::vector<std::string>{target});
}

TEST_F(FileUtilsTest, CreateDirectoryMakesParents) {
    EXPECT_TRUE(files()->createDirectory(dir / "x/y/z"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "x/y/z"));
    // A directory that already exists counts as success, with or without the trailing slash, but a
    // regular file in its place does not.
    EXPECT_TRUE(files()->createDirectory(dir / "x/y/z/"));
    writeFile(dir / "plain", "file");
    EXPECT_FALSE(files()->createDirectory(dir / "plain"));
}

}  // namespace
