/*
 * Checks how Parameter turns its pairs into a request body: sorted by key, percent-encoded, and
 * followed by the os and the language word. The language is read from the settings store, so these
 * tests need the client fixture although nothing is sent.
 */
#include "Classes/Parameter.h"

#include "ClientFixture.h"

namespace {

using ParameterTest = ClientFixture;

TEST_F(ParameterTest, PairsInKeyOrderThenOsAndLanguage) {
    Parameter p;
    p.putData("list", 0);
    p.putData("banner", 0);
    p.putData("home", 1);
    EXPECT_EQ(p.makeParameters(), "banner=0&home=1&list=0&os=android&language=english");
    EXPECT_TRUE(harness_->logContains(
        "____ makeParameters, Make Parametar :: banner=0&home=1&list=0&os=android&language="
        "english"));
}

TEST_F(ParameterTest, FirstValueOfAKeyIsKept) {
    Parameter p;
    p.putData("package", "first");
    p.putData("package", "second");
    // A later value is ignored even when its type differs from the first one.
    p.putData("package", 3);
    EXPECT_EQ(p.makeParameters(), "package=first&os=android&language=english");
}

TEST_F(ParameterTest, NumbersUseTheirPrintfForms) {
    Parameter p;
    p.putData("a", 7);
    p.putData("b", 1.5f);
    p.putData("c", 1234567890123L);
    p.putData("d", 2.25);
    // Floats and doubles get six decimals, as with %f.
    EXPECT_EQ(p.makeParameters(),
              "a=7&b=1.500000&c=1234567890123&d=2.250000&os=android&language=english");
}

// Only a stored 1, or no stored value, gives "korean"; 2 already counts as English.
TEST_F(ParameterTest, LanguageWordFollowsTheStoredSetting) {
    struct Case {
        bool stored;
        int isKorean;
        const char* word;
    } cases[] = {{true, 1, "korean"},
                 {true, 0, "english"},
                 {true, 2, "english"},
                 {false, 0, "korean"}};  // absent counts as 1
    for (const Case& c : cases) {
        if (c.stored) {
            settings().setIntegerForKey("is_korean", c.isKorean);
        } else {
            settings().deleteValueForKey("is_korean");
        }
        // Without any pairs the body starts directly with os, with no leading "&".
        EXPECT_EQ(Parameter().makeParameters(), std::string("os=android&language=") + c.word)
            << c.stored << " " << c.isKorean;
    }
}

// Values from outside (package names, texts) must not add or split pairs on the wire.
TEST_F(ParameterTest, KeysAndValuesArePercentEncoded) {
    Parameter p;
    p.putData("x&y", "a b&c=d%/ü");
    p.putData("plain", "com.fun_play.App-1~");
    // The space becomes %20, not a plus sign, and "ü" is encoded as its two UTF-8 bytes. The
    // characters . _ - ~ stay as they are.
    EXPECT_EQ(p.makeParameters(),
              "plain=com.fun_play.App-1~&x%26y=a%20b%26c%3Dd%25%2F%C3%BC&os=android&language="
              "english");
}

}  // namespace
