#pragma once
// Emscripten 3.1.6's libc++ has std::from_chars and std::to_chars for integers only. The
// browser build includes this header first (see cmake/WebDependencies.cmake) so that the
// engine reads and writes floating-point text the same way on both platforms. Reading: no
// leading blanks or '+', decimal or exponent notation, inf and nan, the end of the number in
// ptr, result_out_of_range when the value does not fit. Writing: the shortest text that
// reads back as the same number (its notation may differ from the desktop's: "1e+02", "100").

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace gamepack_compat {
template <class T, class Parse>
from_chars_result floatFromChars(const char* first, const char* last, T& value, Parse parse) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool plainStart = p != last && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'i' ||
                                          *p == 'I' || *p == 'n' || *p == 'N');
    if (!plainStart) return {first, errc::invalid_argument};
    // strtod reads hexadecimal after "0x"; from_chars stops at the 'x'.
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;
    const std::string text(first, last);  // strtod needs the terminating NUL
    char* end = nullptr;
    errno = 0;
    const T parsed = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

template <class T, class Parse>
to_chars_result shortestToChars(char* first, char* last, T value, int maxDigits, Parse parse) {
    char text[64];
    int length = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (parse(text, nullptr) == value) break;
    }
    if (length <= 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, size_t(length));
    return {first + length, errc{}};
}
}  // namespace gamepack_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return gamepack_compat::floatFromChars(first, last, value, [](const char* s, char** e) {
        return std::strtof(s, e);
    });
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return gamepack_compat::floatFromChars(first, last, value, [](const char* s, char** e) {
        return std::strtod(s, e);
    });
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    return gamepack_compat::shortestToChars(first, last, value, 9, [](const char* s, char** e) {
        return std::strtof(s, e);
    });
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    return gamepack_compat::shortestToChars(first, last, value, 17, [](const char* s, char** e) {
        return std::strtod(s, e);
    });
}

}  // namespace std
