/*
 * Converts between UTF-8 and UTF-16 one code point at a time, through a strict decoder and an
 * encoder that the public functions share. decodeOne() moves forward by at least one byte per
 * call, so loops over malformed input still end. A malformed byte and a real U+FFFD give the same
 * return value, which is why isValid() looks at the source bytes again. Nothing is kept between
 * calls.
 */
#include "engine/base/Utf8.h"

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `i` (advanced past it); U+FFFD for a malformed sequence, which
// consumes one byte so that decoding resynchronises at the next one.
char32_t decodeOne(std::string_view s, size_t& i) {
    // Plain char may be signed: without the cast, a byte such as 0xE2 would be negative and pass
    // for ASCII.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    // The minimum is the smallest code point that needs this length, used below to refuse overlong
    // forms.
    char32_t point = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte with no lead, or 0xF8 and above, cannot start a sequence.
        ++i;
        return kReplacement;
    }
    // Must come before the loop, which reads up to i + length - 1.
    if (i + length > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        point = (point << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // The bytes C0 AF have the right shape but give 0x2F, below the two-byte minimum 0x80, so they
    // are refused.
    if (point < minimum || point > 0x10FFFF || surrogate) {
        ++i;
        return kReplacement;
    }
    i += length;
    return point;
}

// Whether the bytes at `i` are a real U+FFFD rather than a malformed sequence.
bool isReplacementAt(std::string_view s, size_t i) {
    return s.substr(i, 3) == "\xEF\xBF\xBD";
}

void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}
}  // namespace

std::string Utf8::sanitized(std::string_view bytes) {
    if (isValid(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    for (size_t i = 0; i < bytes.size();)
        appendUtf8(out, decodeOne(bytes, i));
    return out;
}

bool Utf8::isValid(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t start = i;
        if (decodeOne(bytes, i) == kReplacement && !isReplacementAt(bytes, start)) return false;
    }
    return true;
}

std::u16string Utf8::toUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: four bytes give at most two units, and shorter or malformed sequences
    // give one.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t point = decodeOne(utf8, i);
        if (point < 0x10000) {
            out += static_cast<char16_t>(point);
        } else {
            // U+1F600 leaves 0xF600; its upper bits 0x3D give 0xD83D and its lower ten bits 0x200
            // give 0xDE00.
            point -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (point >> 10));
            out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
        }
    }
    return out;
}

std::string Utf8::fromUtf16(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // The reverse of toUtf16(): 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // The low half is used up; without this step it would be read again as a lone half.
            ++i;
        } else if (high || low) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace engine
