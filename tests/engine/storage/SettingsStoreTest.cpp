/*
 * Drives the settings store through its public calls against a real file in a temporary directory,
 * and checks what is read back, what is on disk and what was logged. The store and the file
 * utilities are singletons: the fixture points the writable path at its own directory before the
 * store is first used and destroys both afterwards. A restart is played by destroying the store
 * and asking for it again, which loads the file anew. Tests of damaged or leftover files therefore
 * put their bytes on disk first and then open the store.
 */
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <limits>

#include "engine/assets/FileUtils.h"
#include "tests/engine/assets/TestFiles.h"

using engine::FileUtils;
using engine::SettingsStore;
using enginetest::LogCapture;
using enginetest::readFile;
using enginetest::TempDir;
using enginetest::writeFile;

namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { FileUtils::getInstance()->setWritablePath(dir / "save"); }
    void TearDown() override {
        // Both singletons go, so the next test starts without this test's values, observers or
        // path.
        SettingsStore::destroyInstance();
        FileUtils::destroyInstance();
    }

    static SettingsStore* store() { return SettingsStore::getInstance(); }
    // What a new process would see.
    static SettingsStore* reopened() {
        // Destroying the store does not flush, so what was set since the last flush is lost here.
        // Pointers got from store() earlier are dead after this call.
        SettingsStore::destroyInstance();
        return SettingsStore::getInstance();
    }
    std::string file() const { return dir / "save/settings.json"; }

    // Members are built before SetUp() and destroyed after TearDown(), so the directory outlives
    // both singletons and the log capture hears the first load too.
    TempDir dir;
    LogCapture logs;
};

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefaults) {
    EXPECT_TRUE(store()->getBoolForKey("isBackSound", true));
    EXPECT_EQ(store()->getIntegerForKey("popup_index", -1), -1);
    EXPECT_EQ(store()->getFloatForKey("popup_setting_time", -1), -1.0f);
    EXPECT_EQ(store()->getDoubleForKey("d", 2.5), 2.5);
    EXPECT_EQ(store()->getStringForKey("s", "fallback"), "fallback");
    EXPECT_FALSE(store()->hasKey("isBackSound"));
    EXPECT_TRUE(logs.lines.empty()) << "no file yet is the first start, not an error";
}

TEST_F(SettingsStoreTest, FileIsInTheWritableDirectory) {
    EXPECT_EQ(store()->getFilePath(), file());
}

TEST_F(SettingsStoreTest, ValuesSurviveFlushAndReloadWithTheirTypes) {
    // Floats of this size are 131072 apart, so the variable holds the nearest of them, and exactly
    // that one must come back.
    const float serverTime = 1.7034e12f;  // a time in milliseconds, as floats hold it
    store()->setBoolForKey("isBackSound", false);
    store()->setIntegerForKey("is_korean", 0);
    store()->setIntegerForKey("popup_index", -7);
    store()->setFloatForKey("interval_popup_time", serverTime);
    store()->setFloatForKey("tenth", 0.1f);
    store()->setDoubleForKey("precise", 0.1);
    // The length is spelled out because the string holds a zero byte: 15 covers the 14 bytes
    // written and the literal's closing zero.
    store()->setStringForKey("name", std::string("caf\xc3\xa9 \"q\"\n\0end", 15));
    ASSERT_TRUE(store()->flush());

    SettingsStore* s = reopened();
    // false and 0 are read with the opposite defaults, so a lost key would show.
    EXPECT_FALSE(s->getBoolForKey("isBackSound", true));
    EXPECT_EQ(s->getIntegerForKey("is_korean", 1), 0);
    EXPECT_EQ(s->getIntegerForKey("popup_index"), -7);
    EXPECT_EQ(s->getFloatForKey("interval_popup_time"), serverTime) << "bit for bit";
    EXPECT_EQ(s->getFloatForKey("tenth"), 0.1f);
    EXPECT_EQ(s->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(s->getStringForKey("name"), std::string("caf\xc3\xa9 \"q\"\n\0end", 15));
}

TEST_F(SettingsStoreTest, UnflushedValuesAreNotOnDisk) {
    store()->setIntegerForKey("a", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("a", 2);
    EXPECT_EQ(store()->getIntegerForKey("a"), 2);
    EXPECT_EQ(reopened()->getIntegerForKey("a"), 1);
}

TEST_F(SettingsStoreTest, DeletedKeyIsGoneAfterFlush) {
    store()->setStringForKey("gone", "x");
    store()->deleteValueForKey("gone");
    ASSERT_TRUE(store()->flush());
    EXPECT_FALSE(reopened()->hasKey("gone"));
}

TEST_F(SettingsStoreTest, NotANumberAndInfinityKeepTheFileReadable) {
    // JSON has no notation for NaN or infinity, so writing them as plain numbers would spoil the
    // file; the key set after them shows that the rest still loads.
    store()->setDoubleForKey("nan", std::numeric_limits<double>::quiet_NaN());
    store()->setFloatForKey("inf", std::numeric_limits<float>::infinity());
    store()->setIntegerForKey("after", 5);
    ASSERT_TRUE(store()->flush());
    SettingsStore* s = reopened();
    EXPECT_TRUE(std::isnan(s->getDoubleForKey("nan")));
    EXPECT_EQ(s->getFloatForKey("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(s->getIntegerForKey("after"), 5);
    EXPECT_EQ(s->getIntegerForKey("nan", 9), 9) << "no integer is not a number";
}

TEST_F(SettingsStoreTest, AskingForAnotherTypeConverts) {
    // Numbers are cut toward zero (-3.75 gives -3), an int out of range stops at INT_MAX (1e20),
    // and text is read as a number despite spaces around it, yet returned unchanged as a string.
    // Text that is neither a number nor a boolean gives the caller's default.
    struct Case {
        const char* what;
        SettingsStore::Value stored;
        bool asBool;
        int asInt;
        double asDouble;
        const char* asString;
    } cases[] = {
        {"true", true, true, 1, 1, "true"},
        {"false", false, false, 0, 0, "false"},
        {"int", 42, true, 42, 42, "42"},
        {"zero", 0, false, 0, 0, "0"},
        {"float", 2.5f, true, 2, 2.5, "2.5"},
        {"negative double", -3.75, true, -3, -3.75, "-3.75"},
        {"huge double", 1e20, true, INT_MAX, 1e20, "1e+20"},
        {"text true", std::string("true"), true, 1, 1, "true"},
        {"text false", std::string("false"), false, 0, 0, "false"},
        {"text number", std::string(" 12.5 "), true, 12, 12.5, " 12.5 "},
        {"text word", std::string("hello"), true /*default*/, -1 /*default*/, -1, "hello"},
    };
    for (const auto& c : cases) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // if constexpr drops the setters for the other types, some of which would not
                // compile, such as a std::string passed to setBoolForKey().
                if constexpr (std::is_same_v<T, bool>) store()->setBoolForKey("k", v);
                if constexpr (std::is_same_v<T, int>) store()->setIntegerForKey("k", v);
                if constexpr (std::is_same_v<T, float>) store()->setFloatForKey("k", v);
                if constexpr (std::is_same_v<T, double>) store()->setDoubleForKey("k", v);
                if constexpr (std::is_same_v<T, std::string>) store()->setStringForKey("k", v);
            },
            c.stored);
        EXPECT_EQ(store()->getBoolForKey("k", true), c.asBool) << c.what;
        EXPECT_EQ(store()->getIntegerForKey("k", -1), c.asInt) << c.what;
        EXPECT_DOUBLE_EQ(store()->getDoubleForKey("k", -1), c.asDouble) << c.what;
        EXPECT_FLOAT_EQ(store()->getFloatForKey("k", -1), float(c.asDouble)) << c.what;
        EXPECT_EQ(store()->getStringForKey("k", "default"), c.asString) << c.what;
    }
}

TEST_F(SettingsStoreTest, ObserversSeeEverySetAndFlush) {
    std::vector<std::string> seen;
    int flushes = 0;
    // Both observers hold references to locals, and the store lives on until TearDown(), so
    // nothing may set or flush once this body has ended.
    store()->setObserver([&](const std::string& key, const std::string& value) {
        seen.push_back(key + "=" + value);
    });
    store()->setFlushObserver([&] { ++flushes; });
    store()->setBoolForKey("isCheckPrivacy", true);
    store()->setIntegerForKey("is_korean", 0);
    store()->setFloatForKey("interval_popup_time", 0.5f);
    store()->setStringForKey("s", "v");
    store()->flush();
    EXPECT_EQ(seen, (std::vector<std::string>{"isCheckPrivacy=true", "is_korean=0",
                                              "interval_popup_time=0.5", "s=v"}));
    EXPECT_EQ(flushes, 1);
}

// A damaged file keeps every member that was complete before the damage, and the damaged
// bytes stay beside the new file as "settings.json.damaged".
TEST_F(SettingsStoreTest, DamagedFileKeepsWhatReadsWellAndACopy) {
    store()->setIntegerForKey("popup_index", 3);
    // Long enough that half the file ends inside this string. The expectations below rely on it
    // being written before popup_index: the half has no popup_index yet, and losing only the last
    // byte leaves its 3 without an end.
    store()->setStringForKey("long", std::string(300, 'x'));
    ASSERT_TRUE(store()->flush());
    const std::string good = readFile(file());
    SettingsStore::destroyInstance();

    struct Case {
        std::string text;
        int popupIndex;  // what survives; -1: nothing
    };
    // A member is complete once something after its value closes it: in the texts starting with
    // popup_index the comma after 3 does, so 3 survives the damage that follows.
    const Case cases[] = {
        {"", -1},
        {good.substr(0, good.size() / 2), -1},
        {good.substr(0, good.size() - 1), -1},  // the last member may have lost digits
        {"not json at all", -1},
        {std::string("\0\0\0\0", 4), -1},
        {"[1, 2, 3]", -1},
        {"\"just a string\"", -1},
        {"42", -1},
        {good + "trailing garbage", 3},
        {"{\"a\": 1,}", -1},
        {"{\"a\": 1e999999999999}", -1},
        {"{\"popup_index\": 3, \"broken\": tru", 3},
        // Long mantissas with tiny exponents once read out of bounds in the JSON library.
        {"333.3333333333333333332E-333", -1},
        {"{\"popup_index\": 3, \"x\": 333.3333333333333333332E-333}", 3},
        {"{\"popup_index\": 3, \"b\": \"cut", 3},
        {std::string("{\"popup_index\": 3, \"n\": \"") + '\0' + "\"}", 3},
    };
    for (const auto& c : cases) {
        // The store of the round before is still open, but destroying it writes nothing, so
        // reopened() loads exactly these bytes.
        writeFile(file(), c.text);
        std::filesystem::remove(file() + ".damaged");
        logs.clear();
        SettingsStore* s = reopened();
        EXPECT_EQ(s->getIntegerForKey("popup_index", -1), c.popupIndex) << c.text;
        EXPECT_EQ(logs.count("settings.json"), 1u) << c.text;
        EXPECT_EQ(readFile(file() + ".damaged"), c.text);
        s->setIntegerForKey("fresh", 1);
        ASSERT_TRUE(s->flush());
        // s is dead once reopened() returns. This load finds a whole file, and neither it nor the
        // flush may touch the copy of the damaged bytes.
        EXPECT_EQ(reopened()->getIntegerForKey("fresh"), 1) << "a flush repairs the file";
        EXPECT_EQ(readFile(file() + ".damaged"), c.text) << "the copy stays";
    }
}

// Nesting this deep once overflowed the reader's stack at every start: now it is damage like any
// other, the settings before it are kept and the file is kept beside.
TEST_F(SettingsStoreTest, DeeplyNestedFileIsDamageNotACrash) {
    struct Case {
        const char* what;
        std::string text;
        int popupIndex;
    };
    const std::string deep(100'000, '[');
    // The last case is well-formed JSON: its depth of 40 alone makes it damage, and popup_index
    // before it is still kept.
    const Case cases[] = {
        {"a top level 100,000 deep", deep, -1},
        {"a member 100,000 deep", "{\"popup_index\": 3, \"deep\": " + deep, 3},
        {"a member 40 deep, closed",
         "{\"popup_index\": 3, \"deep\": " + std::string(40, '[') + std::string(40, ']') + "}", 3},
    };
    for (const auto& c : cases) {
        writeFile(file(), c.text);
        logs.clear();
        EXPECT_EQ(reopened()->getIntegerForKey("popup_index", -1), c.popupIndex) << c.what;
        EXPECT_EQ(logs.count("nested too deep"), 1u) << c.what;
        // The copy from the round before is still there, so equality also shows that new damage
        // replaces it. EXPECT_TRUE keeps a failure from printing 100,000 characters.
        EXPECT_TRUE(readFile(file() + ".damaged") == c.text) << c.what;
    }
}

// A kill during a flush leaves "settings.json.tmp-XXXXXX" behind; the next start removes those,
// and only those.
TEST_F(SettingsStoreTest, TemporariesOfAnInterruptedWriteAreRemovedAtTheNextStart) {
    store()->setIntegerForKey("popup_index", 2);
    ASSERT_TRUE(store()->flush());
    SettingsStore::destroyInstance();
    // A leftover to remove has exactly six characters after .tmp-. The names kept have none, eight
    // (toolong1), another file's name in front, or no such ending.
    const std::string left[] = {file() + ".tmp-a1B2c3", file() + ".tmp-zzzzzz"};
    const std::string kept[] = {file() + ".damaged", file() + ".tmp-", file() + ".tmp-toolong1",
                                dir / "save/other.json.tmp-a1B2c3", dir / "save/face0_1.png"};
    for (const auto& path : left)
        writeFile(path, "{\"popup_index\": 9");
    for (const auto& path : kept)
        writeFile(path, "x");
    // dir123 has the right six characters, so only its being a directory spares this entry.
    std::filesystem::create_directory(dir / "save/settings.json.tmp-dir123");

    EXPECT_EQ(reopened()->getIntegerForKey("popup_index", -1), 2);
    for (const auto& path : left)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(dir / "save/settings.json.tmp-dir123"));
    EXPECT_EQ(logs.count("interrupted write"), 2u);
}

TEST_F(SettingsStoreTest, ValuesOfUnknownTypesAreSkippedTheRestKept) {
    // The file is in place before the first store() call, which loads it. 12345678901234 is beyond
    // an int but below 2^53, so a double holds it exactly while the int read stops at INT_MAX.
    writeFile(file(), R"({"nothing": null, "list": [1, 2], "object": {"a": 1},
                          "big": 12345678901234, "ok": true})");
    EXPECT_TRUE(store()->getBoolForKey("ok"));
    EXPECT_FALSE(store()->hasKey("nothing"));
    EXPECT_FALSE(store()->hasKey("list"));
    EXPECT_FALSE(store()->hasKey("object"));
    EXPECT_EQ(store()->getDoubleForKey("big"), 12345678901234.0);
    EXPECT_EQ(store()->getIntegerForKey("big"), INT_MAX);
    EXPECT_EQ(logs.count("ignoring"), 3u);
    EXPECT_FALSE(std::filesystem::exists(file() + ".damaged")) << "a well-formed file is no damage";
}

TEST_F(SettingsStoreTest, FailedFlushIsReportedAndKeepsTheValues) {
    // The missing directories are not created, so the write fails, while the value stays readable
    // in memory.
    store()->setFilePath(dir / "no/such/dir/settings.json");
    store()->setIntegerForKey("a", 1);
    EXPECT_FALSE(store()->flush());
    EXPECT_GE(logs.lines.size(), 1u);
    EXPECT_EQ(store()->getIntegerForKey("a"), 1);
}

}  // namespace
