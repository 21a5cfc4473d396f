// Numbers read from text alike on every toolchain: the whole text must be the number, in plain
// decimal (a leading '-' only, no spaces, no hex), and out of the type's range is refused. The
// browser build's library has no floating-point from_chars, so floats go through strtod there.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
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
    if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(d);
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

}  // namespace mb
