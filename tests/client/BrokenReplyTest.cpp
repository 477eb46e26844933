// Malformed and hostile init replies through the real client: none may crash or trip the
// sanitizers, and each gives its documented result. A body that is not a JSON object fails the
// flow and stores nothing; inside an object, a value of the wrong type counts as missing.

#include <filesystem>

#include "ClientFixture.h"

namespace fs = std::filesystem;

namespace {

// Reserving the full length first avoids repeated regrowth for the million-character bodies. Zero
// times gives an empty string.
std::string repeat(const std::string& part, size_t times) {
    std::string out;
    out.reserve(part.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += part;
    return out;
}

// Opening and closing brackets balance, so the result is deep but well formed: nested(2, "1")
// gives "[[1]]".
std::string nested(size_t depth, const std::string& inner) {
    return repeat("[", depth) + inner + repeat("]", depth);
}

using Check = std::function<void(const Util&)>;

// The body is a std::string and not a C string because some replies contain NUL bytes, which would
// otherwise end the text early.
struct Case {
    const char* name;
    std::string body;
    bool result;  // what resultCallback is told
    Check check;  // further expectations; failing cases also keep Util untouched
};

// These are the values of a newly created Util. The empty serverLanguage tells a skipped status
// section from one that was read: a status_info object whose language has the wrong type leaves
// "korean" instead.
void untouched(const Util& u) {
    EXPECT_EQ(u.activeState, 0);
    EXPECT_EQ(u.latestVersionCode, 0);
    EXPECT_EQ(u.serverLanguage, "");
    EXPECT_EQ(u.youtubeLink, "");
    EXPECT_TRUE(u.popupInfos.empty());
    EXPECT_EQ(u.popupPeriod, 0);
    EXPECT_EQ(u.serverTime, 0.0f);
}

// Fills the check slot of rows with nothing further to expect. The test calls check for every row,
// and calling an empty std::function would throw.
void noCheck(const Util&) {}

std::vector<Case> cases(const std::string& img) {
    using namespace std::string_literals;
    // 49,999 elements with 3 and a last one with 4 make 50,000. The differing last value shows
    // which element decides popupSettingTime: the row expects 3, so the last one does not win.
    std::string manyPopups =
        "{\"popup_list\": [" + repeat("{\"fix_date\": 3},", 49999) + "{\"fix_date\": 4}]}";
    // Rows with raw NUL bytes use the s suffix, which keeps the literal's full length; without it
    // the body of "NUL before the object" would be empty. The 10 MB row is well-formed JSON that
    // is still expected to fail, while the 4 MB string further down passes.
    return {
        // Not a JSON object at all.
        {"truncated object", R"({"status_info": {"active": 1, "versi)", false, noCheck},
        {"truncated array", R"({"popup_list": [{"img": "a.png")", false, noCheck},
        {"one brace", "{", false, noCheck},
        {"whitespace only", "    ", false, noCheck},
        {"bare null", "null", false, noCheck},
        {"bare string", R"("status_info")", false, noCheck},
        {"bare number", "12345", false, noCheck},
        {"top-level array", R"([{"status_info": {"active": 1}}])", false, noCheck},
        {"trailing garbage", R"({"status_info": {"active": 1}} tail)", false, noCheck},
        {"trailing comma", R"({"status_info": {"active": 1},})", false, noCheck},
        {"comment", R"({/* c */ "status_info": {"active": 1}})", false, noCheck},
        {"leading zero", R"({"status_info": {"active": 01}})", false, noCheck},
        {"number too big", R"({"status_info": {"active": 1}, "time": 1e400})", false, noCheck},
        {"lone surrogate", R"({"status_info": {"active": 1, "language": "\uD800"}})", false,
         noCheck},
        {"raw NUL in a string", "{\"status_info\": {\"active\": 1, \"language\": \"a\0b\"}}"s,
         false, noCheck},
        {"NUL before the object", "\0{\"status_info\": {\"active\": 1}}"s, false, noCheck},
        {"non-UTF-8 outside strings", "\xFF\xFE{\"status_info\": {\"active\": 1}}", false, noCheck},
        {"unterminated deep nesting", repeat("[", 1000000), false, noCheck},
        {"10 MB body", "{\"x\": \"" + std::string(10u << 20, 'a') + "\"}", false, noCheck},

        // A leading byte-order mark is skipped by the parser.
        {"byte-order mark", "\xEF\xBB\xBF{\"status_info\": {\"active\": 1}}", true,
         [](const Util& u) { EXPECT_EQ(u.activeState, 1); }},

        // An object with values of the wrong type: those count as missing.
        {"status section of wrong type", R"({"status_info": "active"})", true, untouched},
        {"active as string", R"({"status_info": {"active": "1"}})", true,
         [](const Util& u) { EXPECT_EQ(u.activeState, 0); }},
        {"active as fraction", R"({"status_info": {"active": 1.5}})", true,
         [](const Util& u) { EXPECT_EQ(u.activeState, 0); }},
        {"active as bool", R"({"status_info": {"active": true}})", true,
         [](const Util& u) { EXPECT_EQ(u.activeState, 0); }},
        {"version code beyond int",
         R"({"status_info": {"active": 1, "version_code": 99999999999}})", true,
         [](const Util& u) {
             // 99999999999 is above the int maximum of 2147483647, so the version counts as
             // missing, while the valid value beside it is still stored.
             EXPECT_EQ(u.activeState, 1);
             EXPECT_EQ(u.latestVersionCode, 0);
         }},
        {"language as number", R"({"status_info": {"language": 7}})", true,
         [](const Util& u) { EXPECT_EQ(u.serverLanguage, "korean"); }},
        {"duplicate key: first wins", R"({"status_info": {"active": 0, "active": 1}})", true,
         [](const Util& u) { EXPECT_EQ(u.activeState, 0); }},
        {"youtube strings of wrong type", R"({"youtube_info": {"link": 5, "img": ["x.png"]}})",
         true, [](const Util& u) { EXPECT_EQ(u.youtubeImageUrl, ""); }},
        {"more section as array", R"({"more_info": ["com.promo"]})", true,
         [](const Util& u) { EXPECT_EQ(u.morePackage, ""); }},
        {"popup list as object", R"({"popup_list": {"img": "a.png", "img_url": "http://h/"}})",
         true, [](const Util& u) { EXPECT_TRUE(u.popupInfos.empty()); }},
        {"popup elements of every other type", R"({"popup_list": [1, "two", null, [], true]})",
         true, [](const Util& u) { EXPECT_TRUE(u.popupInfos.empty()); }},
        {"popup fields of wrong type",
         R"({"popup_list": [{"fix_date": "1201", "img_url": 3, "img": "a.png"}]})", true,
         [](const Util& u) {
             // The img name is valid, but img_url is a number, so the element yields no popup. The
             // fix_date given as a string leaves the setting time at 0.
             EXPECT_TRUE(u.popupInfos.empty());
             EXPECT_EQ(u.popupSettingTime, 0.0f);
         }},
        {"schedule numbers as strings", R"({"popup_period": "24", "time": "1000"})", true,
         [](const Util& u) {
             EXPECT_EQ(u.popupPeriod, 0);
             EXPECT_EQ(u.serverTime, 0.0f);
         }},
        {"time beyond the float range", R"({"time": 1e39, "popup_list": [{"fix_date": -1e300}]})",
         true,
         [](const Util& u) {
             // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the value is
             // dropped and the flow succeeds. The 1e400 row above does not even fit a double and
             // fails the whole body.
             EXPECT_EQ(u.serverTime, 0.0f);
             EXPECT_EQ(u.popupSettingTime, 0.0f);
         }},
        {"deep nesting inside a value",
         "{\"status_info\": {\"active\": " + nested(100000, "1") + "}, \"popup_period\": 5}", true,
         [](const Util& u) {
             // The value of active is an array 100,000 levels deep, not a number, so it counts as
             // missing. Reading popup_period after it shows that parsing went on past the nesting.
             EXPECT_EQ(u.activeState, 0);
             EXPECT_EQ(u.popupPeriod, 5);
         }},
        {"4 MB string", "{\"youtube_info\": {\"link\": \"" + std::string(4u << 20, 'L') + "\"}}",
         true, [](const Util& u) { EXPECT_EQ(u.youtubeLink.size(), 4u << 20); }},
        {"escaped NUL kept in a string",
         R"({"status_info": {"active": 1, "language": "ko\u0000rean"}})", true,
         [](const Util& u) { EXPECT_EQ(u.serverLanguage, std::string("ko\0rean", 7)); }},
        {"non-UTF-8 inside a string", "{\"status_info\": {\"language\": \"\xFF\xFE\"}}", true,
         [](const Util& u) { EXPECT_EQ(u.serverLanguage, "\xFF\xFE"); }},
        {"50,000 popups without pictures", manyPopups, true,
         [](const Util& u) {
             // Elements without a picture are not kept as popups, yet their fix_date still sets
             // the time.
             EXPECT_TRUE(u.popupInfos.empty());
             EXPECT_EQ(u.popupSettingTime, 3.0f);
         }},
        {"picture name too long for the file system",
         "{\"youtube_info\": {\"img\": \"" + img + std::string(5000, 'n') + ".png\"}}", true,
         noCheck},
    };
}

using BrokenReplyTest = ClientFixture;

TEST_F(BrokenReplyTest, EachReplyGivesItsDocumentedResult) {
    // Any picture name gets an answer, so the directory check at the end cannot pass merely
    // because the server replied 404.
    server_.servePicturesAnyName("PICTURE");
    // The picture address contains the server's port, which is known only at run time, so the
    // table is built here.
    std::vector<Case> table = cases(server_.url("/img/"));
    ASSERT_GE(table.size(), 30u);
    for (const Case& c : table) {
        // Adds the row's name to failures reported inside untouched() and the check lambdas, whose
        // own messages would not tell which reply was used.
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each row needs its own fresh instances.
        // Otherwise the activeState of 1 from the byte-order mark row would still be there for the
        // next row, which expects 0.
        CommonRPC::destroyInstance();
        Util::destroyInstance();
        // Results pile up across rows, so if a flow gave none, lastResult() would report the row
        // before. The assertion stops the test instead.
        ASSERT_TRUE(runFlow(c.body));
        EXPECT_EQ(lastResult(), c.result);
        if (!c.result) untouched(util());
        c.check(util());
    }
    // Only the settings file: no picture of a hostile reply was written.
    for (const auto& entry : fs::directory_iterator(harness_->writableDir()))
        EXPECT_EQ(entry.path().filename(), "settings.json") << entry.path();
}

}  // namespace
