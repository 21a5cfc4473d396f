// The strtod reading the browser build uses for floats reads what from_chars reads on the desktop.
#include "platform/engine/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>

namespace mb {
namespace {

template <class T>
std::optional<T> WithFromChars(const std::string& s) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

TEST(NumberText, StrtodReadsFloatsAsFromCharsDoes) {
    const char* cases[] = {"0",    "1.5", "-2.25", ".5",    "5.",     "1e3",    "-1E-2", "inf",
                           "-inf", "nan", "",      "-",     "+1",     " 1",     "1 ",    "1e",
                           "0x10", "abc", "1.2.3", "1e999", "-1e999", "3.4e39", "1,5",   "\t2"};
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        const auto d = ParseFloatText<double>(text), dRef = WithFromChars<double>(text);
        ASSERT_EQ(d.has_value(), dRef.has_value());
        if (d && !std::isnan(*d)) {
            EXPECT_EQ(*d, *dRef);
        }
        const auto f = ParseFloatText<float>(text), fRef = WithFromChars<float>(text);
        ASSERT_EQ(f.has_value(), fRef.has_value());
        if (f && !std::isnan(*f)) {
            EXPECT_EQ(*f, *fRef);
        }
    }
}

}  // namespace
}  // namespace mb
