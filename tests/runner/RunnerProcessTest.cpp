// Runs the built `gamepack` as a child process, as scripts and reviewers do.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/render/gl/EglContext.h"

// Handed to posix_spawn so that the child gets this process's environment. POSIX leaves the
// declaration to the program.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// Reads a whole file as bytes. A file that is missing or cannot be opened gives an empty string
// and no error, so a test notices it through a failed search or an empty trace.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    // The exit status, or 128 plus the signal number if the child was killed. It stays -1 if the
    // child could not be started.
    int code = -1;
    std::string output;  // stdout and stderr
};

// Gives each test its own temporary folder and runs the real program in it. A test writes a
// script, calls run(), and then judges the exit code, the terminal output, the trace and the files
// left behind.
class RunnerProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "runner-test-XXXXXX").string();
        // mkdtemp replaces the X's in the string it is given and creates the folder, so the buffer
        // must be writable and dir_ can take the name only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error code remove_all reports a failure here and does not throw, so a folder
        // that cannot be removed does not fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Makes a context just to see whether it works and drops it at once. Tests whose run has to
    // draw skip without one; those that expect a refusal or the help text do not ask.
    static bool eglAvailable() { return engine::EglContext().isValid(); }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // Reuses one file name, so a second call in a test replaces the first script. The temporary
    // stream is closed at the end of its statement, so the text is on disk before the child
    // starts.
    fs::path writeScript(const std::string& text) const {
        fs::path script = path("test.script");
        std::ofstream(script) << text;
        return script;
    }

    // The runner in the test's folder (relative shot paths land there), on a data folder of
    // the test, without a window.
    RunResult run(std::vector<std::string> args) const {
        fs::path log = path("output.txt");
        // The program's own path becomes argv[0]. It must be inserted before the pointers are
        // collected, because an insertion moves the strings and would leave the pointers dangling.
        args.insert(args.begin(), GAMEPACK_RUNNER_BIN);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        // The argument list has to end with a null pointer; this is how the child finds its end.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opens the log as descriptor 1, and the next action makes 2 a copy of it. In this order
        // both share one file position, so stdout and stderr follow each other and do not
        // overwrite. O_TRUNC leaves just the latest run's output.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // Changes the folder of the child alone; the test process stays where it is. Relative
        // paths in the arguments are therefore looked up in the test's folder.
        posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
        pid_t pid = 0;
        RunResult result;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            // Blocks until the child has ended, so the log, trace and screenshots can be read
            // afterwards.
            waitpid(pid, &status, 0);
            // The shell's way of putting both endings into one number: a child killed by signal 11
            // gives 139, which cannot be mistaken for the codes 0, 1, 2 and 7 expected in these
            // tests.
            result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        result.output = readFile(log);
        return result;
    }

    // The common arguments of a run with a script. Some tests edit the list: they look up an
    // option by its name and rely on its value coming next, and one relies on --script following
    // the value of --data.
    std::vector<std::string> headless(const fs::path& script) const {
        return {"--headless", "--test-scene",
                "--seed",     "7",
                "--data",     path("data").string(),
                "--script",   script.string(),
                "--trace",    path("trace.jsonl").string()};
    }

    // The trace's lines, each parsed.
    std::vector<rapidjson::Document> trace() const {
        std::vector<rapidjson::Document> lines;
        std::istringstream in(readFile(path("trace.jsonl")));
        for (std::string line; std::getline(in, line);) {
            lines.emplace_back();
            // Parse copies the strings into the document, so the documents stay valid after the
            // line is gone. A line that does not parse is reported but does not stop the reading.
            lines.back().Parse(line.c_str());
            EXPECT_FALSE(lines.back().HasParseError()) << line;
        }
        return lines;
    }

    // Returns the first line of the given type or, with a key, the first one whose string under
    // that key contains the text. The result points into the vector passed in, so the vector must
    // outlive it; null means no match.
    static const rapidjson::Document* find(const std::vector<rapidjson::Document>& lines,
                                           const std::string& type, const char* key = nullptr,
                                           const std::string& contains = "") {
        for (const auto& line : lines) {
            // Reading "type" without a check relies on each object in the trace having that field
            // as a string.
            if (!line.IsObject() || type != line["type"].GetString()) continue;
            if (!key) return &line;
            auto it = line.FindMember(key);
            if (it != line.MemberEnd() && it->value.IsString() &&
                std::string(it->value.GetString()).find(contains) != std::string::npos)
                return &line;
        }
        return nullptr;
    }

    fs::path dir_;
};

TEST_F(RunnerProcess, ScriptOfTapsAndWaitsLeavesItsTraceAndScreenshot) {
    if (!eglAvailable()) GTEST_SKIP() << "no EGL on this machine";
    // The script also covers comments after a command. The second tap is there to miss the button,
    // so that a scene reacting to touches anywhere would fail.
    fs::path script = writeScript(
        "wait 1\n"
        "tap 512 150   # the test scene's button\n"
        "tap 10 10     # beside it\n"
        "wait 0.5\n"
        "shot frame.png\n");
    RunResult r = run(headless(script));
    ASSERT_EQ(r.code, 0) << r.output;

    auto lines = trace();
    ASSERT_GE(lines.size(), 4u);
    const auto* scene = find(lines, "scene");
    ASSERT_TRUE(scene);
    EXPECT_STREQ((*scene)["name"].GetString(), "RunnerTestLayer");
    EXPECT_TRUE(find(lines, "sound", "file", "title.mp3")) << "the music the scene starts";
    // The first tap hits the button (one line and one effect), the second misses it.
    const auto* tapped = find(lines, "log", "text", "[test] button tapped 1");
    ASSERT_TRUE(tapped);
    // The first wait is 60 steps and the tap's release comes one step later, so the button reports
    // at 61/60 s.
    EXPECT_NEAR((*tapped)["t"].GetDouble(), 61.0 / 60, 0.002) << "released one step after 1 s";
    EXPECT_FALSE(find(lines, "log", "text", "button tapped 2"));
    EXPECT_TRUE(find(lines, "sound", "file", "sound/play0.mp3"));

    // 60 + 2 + 2 + 30 steps; the figures come before the exit, which is the last line.
    const auto* stats = find(lines, "stats");
    ASSERT_TRUE(stats);
    EXPECT_EQ((*stats)["frames"].GetInt(), 94);
    EXPECT_GT((*stats)["peakRssKiB"].GetInt64(), 0);
    EXPECT_GT((*stats)["frameMeanMs"].GetDouble(), 0);
    // Holds for any set of frames, so the check does not depend on the speed of the machine.
    EXPECT_GE((*stats)["frameMaxMs"].GetDouble(), (*stats)["frameP99Ms"].GetDouble());
    const auto& last = lines.back();
    EXPECT_STREQ(last["type"].GetString(), "exit");
    EXPECT_EQ(last["code"].GetInt(), 0);
    EXPECT_NEAR(last["t"].GetDouble(), 94.0 / 60, 0.002);

    std::string png = readFile(path("frame.png"));
    engine::Image image = engine::Image::decode({png.begin(), png.end()}, "frame.png");
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, 614);
    // The scene's blue background fills the corners.
    const uint8_t* corner = image.pixel(5, 5);
    // The channels are red, green, blue, so index 2 is blue and index 0 red. The wide limits check
    // for a mostly blue pixel and not for an exact colour.
    EXPECT_GT(corner[2], 150);
    EXPECT_LT(corner[0], 120);
}

TEST_F(RunnerProcess, TheAppsOwnExitEndsTheScriptWithItsCode) {
    if (!eglAvailable()) GTEST_SKIP() << "no EGL on this machine";
    // The test scene's back key ends the app with code 7; nothing after it runs.
    fs::path script = writeScript("wait 0.2\nkey back\nwait 5\nshot late.png\n");
    RunResult r = run(headless(script));
    EXPECT_EQ(r.code, 7) << r.output;
    EXPECT_FALSE(fs::exists(path("late.png")));
    auto lines = trace();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["code"].GetInt(), 7);
    // The script would run for more than 5 s if the wait after the back key were still played.
    EXPECT_LT(lines.back()["t"].GetDouble(), 1.0);
}

TEST_F(RunnerProcess, BadInputEndsWithCodeTwoAndSaysWhere) {
    // One bad input and a part of the message it must cause. A case gives either a script or
    // arguments: when script is not empty, args is replaced by a --script option for it.
    struct Case {
        std::string script;  // empty: no script file is written
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"wait 1\ntap 10 10\njump 3\n", {}, "script line 3"},
        {"# fine\n\nwait x\n", {}, "script line 3"},
        {"", {"--script", "missing.script"}, "missing.script: No such file"},
        {"", {"--script", "."}, "is a folder, not a file"},
        {"", {"--content", "no-such-folder"}, "no-such-folder does not exist"},
        {"", {"--content", "empty"}, "empty is empty or unreadable"},
        {"", {"--seconds", "1e9"}, "bad value for --seconds"},
        {"wait 1e9\n", {}, "script line 1: wait takes seconds from 0 to 1000000"},
        {"drag 1 2 3 4 2e6\n", {}, "script line 1: drag takes"},
        {"tap 1 2 3\n", {}, "script line 1: too many words for tap"},
        {"", {"--window", "big"}, "usage: gamepack"},
        {"", {"--frobnicate"}, "usage: gamepack"},
        {"", {"--seconds", "0x10"}, "bad value for --seconds"},
        {"", {"--seconds", "5s"}, "bad value for --seconds"},
        {"", {"--data", "a-file"}, "the data folder"},
        {"", {"--data", "a-file/data"}, "the data folder"},
    };
    // The folder and the plain file that some of the cases name must exist before the loop, or
    // those cases would fail for another reason.
    fs::create_directory(path("empty"));
    std::ofstream(path("a-file")) << "not a folder";
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        if (!c.script.empty()) args = {"--script", writeScript(c.script).string()};
        args.insert(args.begin(), "--headless");
        RunResult r = run(args);
        // Code 2 stands for input that is refused, in contrast to 1 for a run that fails at its
        // work.
        EXPECT_EQ(r.code, 2) << c.message << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_F(RunnerProcess, AnOverLongBadLineIsNotEchoedWhole) {
    RunResult r = run({"--headless", "--script",
                       writeScript("tap 1 " + std::string(100000, '7') + "x\n").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("script line 1: tap takes X Y"), std::string::npos) << r.output;
    // The bad line is over 100,000 characters long, so output below 1000 shows that it was
    // shortened.
    EXPECT_LT(r.output.size(), 1000u);
}

// A data folder the app cannot write would ask for consent at every start: refused up front.
TEST_F(RunnerProcess, AReadOnlyDataFolderIsRefused) {
    fs::create_directory(path("read-only"));
    // Read and execute let the folder be listed and entered, but nothing can be created in it.
    fs::permissions(path("read-only"), fs::perms::owner_read | fs::perms::owner_exec);
    // Tries to create a file, because permission bits do not bind every user. If the probe
    // succeeds, the folder is writable after all and the test would prove nothing.
    const bool enforced = !std::ofstream(path("read-only") / "probe");  // not as root
    if (!enforced) GTEST_SKIP() << "permissions are not enforced for this user";
    RunResult r = run({"--headless", "--data", path("read-only").string()});
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("cannot be written"), std::string::npos) << r.output;
}

// Scripts are read line by line up to their limit: a huge file is refused, not read whole.
TEST_F(RunnerProcess, AHugeScriptIsRefusedAtItsLimit) {
    {
        // The inner block closes the file, and so writes out the rest of it, before the runner is
        // started.
        std::ofstream script(path("huge.script"));
        const std::string block(1 << 20, '\n');
        // 20 blocks of 1 MiB make 20,971,520 bytes, above the limit of 16,777,216. They hold
        // nothing but blank lines, so the size is the one thing to object to.
        for (int i = 0; i < 20; ++i)
            script << block;
    }
    RunResult r = run({"--headless", "--script", path("huge.script").string()});
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("is larger than 16777216 bytes"), std::string::npos) << r.output;
}

// Without a script the screenshots go to --out; one that cannot be made fails the run.
TEST_F(RunnerProcess, AnUnwritableOutFolderFailsAScriptlessRun) {
    if (!eglAvailable()) GTEST_SKIP() << "no EGL on this machine";
    // No folder can be made below a plain file, whatever the user's rights, so this also fails for
    // root, where permission bits would not help.
    std::ofstream(path("a-file")) << "not a folder";
    RunResult r = run({"--headless", "--test-scene", "--seconds", "0.1", "--data",
                       path("data").string(), "--out", path("a-file/shots").string()});
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("no folder for the screenshots"), std::string::npos) << r.output;
}

// By default the terminal gets a short account and the app's log goes to --log; --verbose prints
// the log as well. The trace is the same either way.
TEST_F(RunnerProcess, TheTerminalGetsAShortAccountAndTheLogItsFile) {
    if (!eglAvailable()) GTEST_SKIP() << "no EGL on this machine";
    // Pairs the option with its expected effect: the log line must be on the terminal exactly when
    // --verbose is given, while the log file has it in both runs.
    struct Case {
        bool verbose;
        bool logOnTerminal;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        auto args = headless(writeScript("wait 0.2\nshot a.png\n"));
        args.insert(args.end(), {"--log", path("app.log").string()});
        if (c.verbose) args.push_back("--verbose");
        RunResult r = run(args);
        ASSERT_EQ(r.code, 0) << r.output;
        const std::string logLine = "[runner] starting the test scene";
        EXPECT_NE(readFile(path("app.log")).find(logLine), std::string::npos);
        EXPECT_EQ(r.output.find(logLine) != std::string::npos, c.logOnTerminal) << r.output;
        for (const std::string& told :
             {std::string("gamepack: scenes RunnerTestLayer"),
              "gamepack: screenshots in " + dir_.string(),
              "gamepack: trace in " + path("trace.jsonl").string(),
              "gamepack: log in " + path("app.log").string(), std::string("gamepack: exit code 0")})
            EXPECT_NE(r.output.find(told), std::string::npos) << told << "\n" << r.output;
        // The limit on lines applies to the short account alone, since --verbose adds the whole
        // log to it.
        if (!c.verbose) {
            EXPECT_LE(std::count(r.output.begin(), r.output.end(), '\n'), 8) << r.output;
        }
        EXPECT_TRUE(find(trace(), "log", "text", logLine)) << "the trace keeps every log line";
    }
}

TEST_F(RunnerProcess, HelpListsTheOptionsAndEndsWithZero) {
    RunResult r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* option :
         {"--data DIR", "--log FILE", "--verbose", "--seconds S", "Exit codes"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

// Without --data the run's writable folder is made for it and gone when it ends.
TEST_F(RunnerProcess, ATemporaryDataFolderIsRemovedAtTheEnd) {
    if (!eglAvailable()) GTEST_SKIP() << "no EGL on this machine";
    auto args = headless(writeScript("wait 0.1\n"));
    // Removes --data together with its value: the range ends just before --script, the option that
    // follows in headless().
    args.erase(std::find(args.begin(), args.end(), "--data"),
               std::find(args.begin(), args.end(), "--script"));
    RunResult r = run(args);
    ASSERT_EQ(r.code, 0) << r.output;
    auto lines = trace();
    const auto* line = find(lines, "log", "text", "writable folder");
    ASSERT_TRUE(line);
    std::string text = (*line)["text"].GetString();
    // 16 is the length of "writable folder " with its last space, so the rest of the log line is
    // taken as the path.
    std::string folder = text.substr(text.find("writable folder ") + 16);
    EXPECT_NE(folder.find("gamepack-data"), std::string::npos) << folder;
    EXPECT_FALSE(fs::exists(folder)) << folder;
}

TEST_F(RunnerProcess, AShotThatCannotBeWrittenFailsTheRun) {
    if (!eglAvailable()) GTEST_SKIP() << "no EGL on this machine";
    fs::path script = writeScript("wait 0.1\nshot no/such/folder/x.png\nshot fine.png\n");
    RunResult r = run(headless(script));
    // The failed shot sets the exit code, but the script goes on to its end, so both the code and
    // the second picture are checked.
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("script line 2"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(path("fine.png"))) << "the rest of the script still plays";
}

#ifdef GAMEPACK_RUNNER_WITH_APP
TEST_F(RunnerProcess, StartsTheAppThroughItsStartUpEntry) {
    if (!eglAvailable()) GTEST_SKIP() << "no EGL on this machine";
    fs::path script = writeScript("wait 0.5\n");
    auto args = headless(script);
    // Without this option the runner starts the app itself and not the test scene.
    args.erase(std::find(args.begin(), args.end(), "--test-scene"));
    // A relative data folder is the one in the current directory, not one in the content.
    *(std::find(args.begin(), args.end(), "--data") + 1) = "relative-data";
    args.insert(args.end(), {"--offline", "--pictures", path("pictures").string()});
    RunResult r = run(args);
    ASSERT_EQ(r.code, 0) << r.output;
    // The child runs in the test's folder, so the relative name has to appear there, with the
    // settings the app wrote into it.
    EXPECT_TRUE(fs::exists(path("relative-data/settings.json"))) << r.output;
    auto lines = trace();
    EXPECT_TRUE(find(lines, "log", "text", "[main]"));
    const auto* scene = find(lines, "scene");
    ASSERT_TRUE(scene);
    EXPECT_STREQ((*scene)["name"].GetString(), "LogoScene");
}

// A settings file nested 100,000 deep, and the temporary file of a write killed half-way, once
// crashed every start and stayed for ever: the app now starts, keeps the damaged file beside and
// removes the temporary one.
TEST_F(RunnerProcess, TheAppStartsOnADeeplyNestedSettingsFile) {
    if (!eglAvailable()) GTEST_SKIP() << "no EGL on this machine";
    fs::create_directories(path("data"));
    // The brackets are never closed, so the text is both too deep and incomplete. The consent
    // entry stands before them, and the app has to keep it although the rest cannot be read.
    const std::string deep = "{\"isCheckPrivacy\": true, \"x\": " + std::string(100'000, '[');
    std::ofstream(path("data/settings.json")) << deep;
    std::ofstream(path("data/settings.json.tmp-Ab12Cd")) << "{";
    // Long enough for the app to get from its start to the menu scene checked at the end.
    auto args = headless(writeScript("wait 3\n"));
    args.erase(std::find(args.begin(), args.end(), "--test-scene"));
    args.insert(args.end(), {"--offline", "--pictures", path("pictures").string()});
    RunResult r = run(args);
    ASSERT_EQ(r.code, 0) << r.output;
    // Compares the whole content, so the damaged file must be kept byte for byte and not shortened
    // or rewritten.
    EXPECT_EQ(readFile(path("data/settings.json.damaged")), deep);
    EXPECT_FALSE(fs::exists(path("data/settings.json.tmp-Ab12Cd")));
    auto lines = trace();
    EXPECT_TRUE(find(lines, "log", "text", "nested too deep"));
    EXPECT_TRUE(find(lines, "scene", "name", "MainScene")) << "consent kept: straight to the menu";
}
#endif

}  // namespace
