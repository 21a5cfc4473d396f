// The strtod reading and snprintf writing the browser build uses for floats agree with from_chars
// and to_chars on the desktop.
#include "platform/engine/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>

namespace mb {
namespace {

// Only a text that is used up to its last character counts as a number. "1e" fails because
// from_chars stops after the 1, and "1e999" fails with an out-of-range error.
template <class T>
std::optional<T> WithFromChars(const std::string& s) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

TEST(NumberText, StrtodReadsFloatsAsFromCharsDoes) {
    // Many of these are texts that strtod alone would take: it skips the blank in " 1", allows the
    // plus in "+1" and reads "0x10" as hex, while from_chars refuses them or stops early. "3.4e39"
    // fits a double but is above the float maximum of about 3.4e38, so the two types must differ
    // there.
    const char* cases[] = {"0",      "1.5",    "-2.25", ".5",    "5.",     "1e3",    "-1E-2", "inf",
                           "-inf",   "nan",    "",      "-",     "+1",     " 1",     "1 ",    "1e",
                           "0x10",   "abc",    "1.2.3", "1e999", "-1e999", "3.4e39", "1,5",   "\t2",
                           "5e-324", "1e-400", "1e-40", "1e-50", "-4e-320"};
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        const auto d = ParseFloatText<double>(text), dRef = WithFromChars<double>(text);
        ASSERT_EQ(d.has_value(), dRef.has_value());
        // NaN is unequal even to itself, so for "nan" only the presence of a value is compared.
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

template <class T>
void ExpectPrintedTextReadsBack(T v) {
    const std::string printed = PrintFloatText(v);
    SCOPED_TRACE(printed);
    const auto back = WithFromChars<T>(printed);
    ASSERT_TRUE(back.has_value());
    if (std::isnan(v)) {
        EXPECT_TRUE(std::isnan(*back));
    } else {
        EXPECT_EQ(*back, v);
        EXPECT_LE(printed.size(), FloatText(v).size() + 4);  // no longer than needed
    }
}

TEST(NumberText, PrintedFloatsReadBackExactly) {
    const double cases[] = {0.0,           -0.0,     0.1,       1.0 / 3, 100,
                            -2.5,          1e20,     1e-300,    5e-324,  1.7976931348623157e308,
                            123456789.125, INFINITY, -INFINITY, NAN};
    for (const double d : cases) {
        ExpectPrintedTextReadsBack(d);
        // The cast makes a new case, not a repeat: 1e-300, for example, becomes 0 as a float.
        ExpectPrintedTextReadsBack(static_cast<float>(d));
    }
    ExpectPrintedTextReadsBack(std::numeric_limits<float>::denorm_min());
    // This is the float just above 1, about 1.0000001; a print with too few digits would read back
    // as 1.
    ExpectPrintedTextReadsBack(std::nextafter(1.0f, 2.0f));
    // Widened to double, 0.1f is about 0.100000001490116, so "0.1" shows that the digits are
    // chosen at float precision.
    EXPECT_EQ(PrintFloatText(0.1f), "0.1");
    EXPECT_EQ(PrintFloatText(-2.5), "-2.5");
}

}  // namespace
}  // namespace mb
