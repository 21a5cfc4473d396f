// Numbers read from text alike on every toolchain: the whole text must be the number, in plain
// decimal (a leading '-' only, no spaces, no hex), and out of the type's range is refused. The
// browser build's library has no floating-point from_chars or to_chars, so floats go through
// strtod and snprintf there.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace mb {

// What from_chars reads for a float or double, read with strtod.
template <class T>
std::optional<T> ParseFloatText(std::string_view s) {
    static_assert(std::is_floating_point_v<T>);
    if (s.empty()) return std::nullopt;
    // strtod also takes leading spaces, a '+' and hexadecimal; from_chars takes none of them.
    const char first = s.front();
    if (first == '+' || first == ' ' || (first >= '\t' && first <= '\r')) return std::nullopt;
    if (s.find_first_of("xX") != std::string_view::npos) return std::nullopt;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    // strtod flags subnormal results as out of range too; from_chars only those that reach zero.
    if (errno == ERANGE && (!std::isfinite(d) || d == 0)) return std::nullopt;
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<T>::max()) return std::nullopt;
    const T v = static_cast<T>(d);
    if (v == 0 && d != 0) return std::nullopt;
    return v;
}

template <class T>
std::optional<T> ParseNumberText(std::string_view s) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        return ParseFloatText<T>(s);
    } else
#endif
    {
        T v{};
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
        return v;
    }
}

// The shortest "%g" text that reads back as exactly v (what to_chars writes, if not always in
// the same notation).
template <class T>
std::string PrintFloatText(T v) {
    static_assert(std::is_floating_point_v<T>);
    char text[64];
    for (int digits = 1;; ++digits) {
        const int n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        const std::string_view written(text, static_cast<size_t>(n));
        const auto back = ParseFloatText<T>(written);
        if (digits >= std::numeric_limits<T>::max_digits10 || !std::isfinite(v) ||
            (back && *back == v))
            return std::string(written);
    }
}

template <class T>
std::string FloatText(T v) {
#if !defined(__cpp_lib_to_chars)
    return PrintFloatText(v);
#else
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return std::string(text, static_cast<size_t>(end - text));
#endif
}

}  // namespace mb
