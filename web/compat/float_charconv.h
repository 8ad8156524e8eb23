// The web build's standard library (emscripten's libc++) has no floating-point from_chars or
// to_chars; the core reads and writes numbers with them. This header, included before every file
// of the web build, gives their double overloads with the standard's rules, on the C library:
// - from_chars (general format): the longest prefix of the form [-]digits[.digits][e[+-]digits]
//   (digits on at least one side of the point), no leading blank or '+', read in the C locale;
//   result_out_of_range when it does not fit (overflow, or a value too small for a subnormal);
// - to_chars with a precision: as printf's %.*e, %.*f, %.*g;
// - to_chars without one: the fewest digits that read back to the same double, in the format
//   asked for, or (plain) the shorter of fixed and scientific.
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    const char* p = first;
    auto digits = [&p, last] {
        const char* start = p;
        while (p < last && *p >= '0' && *p <= '9')
            ++p;
        return p - start;
    };
    if (p < last && *p == '-') ++p;
    auto whole = digits();
    decltype(whole) fraction = 0;
    if (p < last && *p == '.') {
        ++p;
        fraction = digits();
    }
    if (whole == 0 && fraction == 0) return {first, errc::invalid_argument};
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* mark = p++;
        if (p < last && (*p == '+' || *p == '-')) ++p;
        if (digits() == 0) p = mark;
    }
    const string text(first, p);
    errno = 0;
    const double read = strtod(text.c_str(), nullptr);
    // The C library says ERANGE for a subnormal result too, which the double holds.
    if (errno == ERANGE && (read == 0.0 || read == HUGE_VAL || read == -HUGE_VAL))
        return {p, errc::result_out_of_range};
    value = read;
    return {p, errc()};
}

namespace quillo_web_charconv {

inline to_chars_result written(char* first, char* last, const char* text) {
    const size_t length = strlen(text);
    if (static_cast<size_t>(last - first) < length) return {last, errc::value_too_large};
    memcpy(first, text, length);
    return {first + length, errc()};
}

// printf's form of `value` with `conversion` ('e', 'f' or 'g') at `precision`.
inline string printed(double value, char conversion, int precision) {
    const char format[] = {'%', '.', '*', conversion, '\0'};
    char text[400];
    snprintf(text, sizeof text, format, precision, value);
    return text;
}

// The fewest digits of `conversion` that read back to `value`.
inline string shortest(double value, char conversion) {
    const int most = conversion == 'f' ? 340 : 17;
    for (int precision = conversion == 'g' ? 1 : 0; precision < most; ++precision) {
        string text = printed(value, conversion, precision);
        if (strtod(text.c_str(), nullptr) == value) return text;
    }
    return printed(value, conversion, most);
}

}  // namespace quillo_web_charconv

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    const char conversion = format == chars_format::scientific ? 'e'
                            : format == chars_format::fixed    ? 'f'
                                                               : 'g';
    return quillo_web_charconv::written(
        first, last, quillo_web_charconv::printed(value, conversion, precision).c_str());
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    const char conversion = format == chars_format::scientific ? 'e'
                            : format == chars_format::fixed    ? 'f'
                                                               : 'g';
    return quillo_web_charconv::written(first, last,
                                        quillo_web_charconv::shortest(value, conversion).c_str());
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    const string fixed = quillo_web_charconv::shortest(value, 'f');
    const string scientific = quillo_web_charconv::shortest(value, 'e');
    return quillo_web_charconv::written(
        first, last, (scientific.size() < fixed.size() ? scientific : fixed).c_str());
}

}  // namespace std
#endif
