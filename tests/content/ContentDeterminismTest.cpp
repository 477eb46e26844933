// Two runs of the generator write the same files, byte for byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "ContentFiles.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::vector<uint8_t>> readTree(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(root).string()] =
                content_test::readBytes(entry.path());
        }
    }
    return files;
}

// Runs the generator into a folder; an empty area list runs every area, in parallel as the build
// does, so a difference caused by the threads' timing shows too.
int generate(const fs::path& into, const std::string& areas) {
    // Single quotes let the shell take a path with spaces as one argument.
    std::string command = std::string("'") + GAMEPACK_CONTENT_BIN + "' '" + into.string() + "'";
    if (!areas.empty()) command += " --only " + areas;
    // Only stdout is dropped, so error messages still reach the test log. The result is the status
    // from std::system, of which callers test only zero or nonzero.
    return std::system((command + " > /dev/null").c_str());
}

TEST(ContentDeterminism, TwoRunsWriteIdenticalFiles) {
    const fs::path base = fs::temp_directory_path() / ("content-twice-" + std::to_string(getpid()));
    fs::remove_all(base);
    ASSERT_EQ(generate(base / "a", ""), 0);
    ASSERT_EQ(generate(base / "b", ""), 0);
    const auto first = readTree(base / "a");
    const auto second = readTree(base / "b");
    // Without a floor, two empty trees would count as identical.
    EXPECT_GT(first.size(), 50u);
    // Equal counts, plus finding each first-run name in the second map, prove that both runs wrote
    // the same set of names.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        const auto other = second.find(name);
        ASSERT_NE(other, second.end()) << name << " only in the first run";
        // Comparing inside EXPECT_TRUE keeps a failure to the file's name instead of a dump of its
        // bytes.
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
    }
    fs::remove_all(base);
}

TEST(ContentDeterminism, RunsOnlyTheChosenAreasAndRejectsBadArguments) {
    const fs::path base = fs::temp_directory_path() / ("content-only-" + std::to_string(getpid()));
    fs::remove_all(base);
    ASSERT_EQ(generate(base / "popups", "popups"), 0);
    EXPECT_TRUE(fs::exists(base / "popups/image/toast/button.png"));
    EXPECT_FALSE(fs::exists(base / "popups/main.jpg"));
    EXPECT_NE(generate(base / "none", "nosuch"), 0);
    // Leaves out the output folder, which must make the program exit with a failure.
    const std::string noOutput = std::string("'") + GAMEPACK_CONTENT_BIN + "' 2> /dev/null";
    EXPECT_NE(std::system(noOutput.c_str()), 0);
    fs::remove_all(base);
}

}  // namespace
