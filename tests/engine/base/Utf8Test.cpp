#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

using engine::Utf8;

// Bytes from a server or a file: whatever they hold, the result is valid UTF-8 with each
// malformed byte as U+FFFD and every well-formed character kept.
TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes, expected;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"k\xC3\xA9 \xED\x95\x9C \xF0\x9F\x98\x80", "k\xC3\xA9 \xED\x95\x9C \xF0\x9F\x98\x80"},
        {"a\xF0\x9F", "a" + r + r},           // cut short
        {"\xC0\xAF", r + r},                  // overlong
        {"\xED\xA0\x80", r + r + r},          // a UTF-16 half
        {"\xF4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
        {"\xFF\xFE", r + r},                  // never a lead byte
        {r, r},                               // a real replacement character stays
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::sanitized(c.bytes), c.expected) << c.bytes;
        EXPECT_EQ(Utf8::isValid(c.bytes), c.bytes == c.expected) << c.bytes;
        EXPECT_TRUE(Utf8::isValid(Utf8::sanitized(c.bytes)));
    }
}

TEST(Utf8Test, Utf16RoundTripKeepsEveryCharacter) {
    const std::string text = "k\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";
    const std::u16string units = Utf8::toUtf16(text);
    EXPECT_EQ(units.size(), 7u);  // k, é, 한, two halves each for the last two
    EXPECT_EQ(Utf8::fromUtf16(units), text);
    EXPECT_EQ(Utf8::fromUtf16(u"\xD83D!"), "\xEF\xBF\xBD!");  // a lone half
}
