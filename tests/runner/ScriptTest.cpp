/*
 * Checks the text that goes into and comes out of the runner: scripts and command lines are
 * parsed, trace events are written as JSON. Both parsers give back a result that tests false on
 * bad input and put the reason into the caller's `error` string, which the tests print when a
 * parse fails unexpectedly. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "host/RunnerOptions.h"
#include "host/Script.h"
#include "host/TraceEvent.h"

using host::RunnerOptions;
using host::Script;
using Kind = host::ScriptCommand::Kind;

TEST(Script, ReadsEveryCommandWithItsLine) {
    std::string error;
    auto script = Script::parse(
        "# demo\n"
        "wait 1.5\n"
        "tap 512 307   # the middle\n"
        "\n"
        "down 1 10 20\nmove 1 11 21\nup 1 12 22\n"
        "drag 0 0 100 50 0.5\n"
        "key back\nshot a.png\ndump b.json\nquit\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[2].id, 1);
    EXPECT_EQ(c[4].kind, Kind::Up);
    EXPECT_FLOAT_EQ(c[5].x2, 100);
    EXPECT_FLOAT_EQ(c[5].seconds, 0.5f);
    EXPECT_EQ(c[6].kind, Kind::KeyBack);
    EXPECT_EQ(c[7].file, "a.png");
    EXPECT_EQ(c[8].kind, Kind::Dump);
    EXPECT_EQ(c[9].kind, Kind::Quit);
}

TEST(Script, BadLinesNameTheirNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\njump 3\n", "line 2"}, {"tap 1\n", "line 1"},        {"wait -1\n", "line 1"},
        {"wait 1 2\n", "line 1"},       {"down 1.5 1 1\n", "line 1"}, {"key home\n", "line 1"},
        {"\n\nshot\n", "line 3"},       {"tap 1 nan\n", "line 1"},    {"drag 1 2 3 4\n", "line 1"},
        {"tap 1x 2\n", "line 1"},       {"wait 1000001\n", "line 1"},
    };
    for (const auto& [text, where] : cases) {
        std::string error;
        EXPECT_FALSE(Script::parse(text, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

TEST(RunnerOptions, ParsesAndRejects) {
    std::string error;
    auto o = RunnerOptions::parse({"--headless", "--window", "800x600", "--seed", "42", "--offline",
                                   "--version-code", "11", "--seconds", "2.5"},
                                  error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->offline);
    EXPECT_EQ(o->windowWidth, 800);
    EXPECT_EQ(*o->seed, 42);
    EXPECT_EQ(*o->versionCode, 11);
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    // No argument above gives an address, so this is the default.
    EXPECT_EQ(o->initUrl, "http://127.0.0.1:2021/rpc/mobile/other/main/init/v2");
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--window", "800"},
                                                                              {"--seconds", "-1"},
                                                                              {"--bogus"},
                                                                              {"--script"},
                                                                              {"--seed", "x"}}) {
        EXPECT_FALSE(RunnerOptions::parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

// Every option the help names is one the parser takes, with a value where the help shows one.
TEST(RunnerOptions, HelpNamesOnlyOptionsTheParserTakes) {
    std::istringstream help(RunnerOptions::help());
    int options = 0;
    for (std::string line; std::getline(help, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        std::vector<std::string> args{name};
        // An upper-case second word in a help line is taken as the placeholder of a value, a
        // lower-case one as the start of the description. The cast is needed because isupper is
        // undefined for negative char values.
        const bool takesValue =
            !value.empty() && std::isupper(static_cast<unsigned char>(value[0]));
        if (takesValue)
            args.push_back(value == "WxH" ? "640x480" : value == "N" || value == "S" ? "3" : "x");
        std::string error;
        EXPECT_TRUE(RunnerOptions::parse(args, error)) << line << ": " << error;
        ++options;
    }
    // Guards against a loop that matched no lines; adding or removing an option in the help means
    // changing this number.
    EXPECT_EQ(options, 21);
    std::string error;
    auto o = RunnerOptions::parse({"--log", "run.log", "--verbose", "--help"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->verbose && o->helpAsked);
    // "run.log" has 7 characters, so a longer path starting with a slash shows that a directory
    // was put in front.
    EXPECT_TRUE(o->logFile.size() > 7 && o->logFile.front() == '/') << "made absolute";
}

TEST(TraceEvent, WritesEscapedJsonWithTimeAndType) {
    host::TraceEvent e("log");
    e.add("text", "say \"hi\"\n").add("n", 3).add("ok", true).add("v", 0.5);
    // Fields keep the order of the add() calls, and the time is rounded to three decimals: 1.23456
    // becomes 1.235.
    EXPECT_EQ(e.toJson(1.23456),
              R"({"t":1.235,"type":"log","text":"say \"hi\"\n","n":3,"ok":true,"v":0.5})");
}

// A reply body of any bytes still makes a line of valid UTF-8.
TEST(TraceEvent, InvalidUtf8BecomesReplacementCharacters) {
    host::TraceEvent e("http-reply");
    // FF never occurs in UTF-8, and C3 needs a continuation byte but meets a parenthesis, so each
    // becomes U+FFFD (EF BF BD). The parenthesis and the valid three-byte character after it stay.
    e.add("body", std::string("ok\xFF\xC3(\xE2\x82\xAC"));
    EXPECT_EQ(
        e.toJson(0),
        "{\"t\":0.0,\"type\":\"http-reply\",\"body\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD(\xE2\x82\xAC\"}");
}
