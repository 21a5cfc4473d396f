/*
 * Checks calendar dates, their fixed text form, time arithmetic and the two clocks. Expected
 * moments are built from plain numbers through At, then compared with what parsing, formatting,
 * adding or reading a clock gives. The calendar is tested both at chosen edges, such as leap days
 * and the first and last year, and by walking through every day. Arithmetic that would leave the
 * calendar must stop at its ends. Manual time is compared exactly, while system time gets a few
 * seconds of slack.
 */
#include "platform/engine/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace mb {
namespace {

// Records a failure for an impossible date and returns a default DateTime so the caller can go on.
// EXPECT is needed here because gtest's ASSERT macros work only in functions that return void.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    auto t = DateTime::FromParts(y, mo, d, h, mi, s);
    EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d << " " << h << ":" << mi << ":" << s;
    return t.value_or(DateTime());
}

// --- Date text ---

TEST(DateText, RoundTripsToTheSecond) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char* text;
    };
    const Case cases[] = {
        {2024, 2, 29, 23, 59, 59, "2024-02-29 23:59:59"},   // leap day
        {2000, 2, 29, 12, 0, 0, "2000-02-29 12:00:00"},     // leap by the 400-year rule
        {1999, 12, 31, 23, 59, 59, "1999-12-31 23:59:59"},  // end of year
        {2025, 1, 1, 0, 0, 0, "2025-01-01 00:00:00"},
        {1970, 1, 1, 0, 0, 1, "1970-01-01 00:00:01"},
        {2023, 7, 4, 9, 5, 7, "2023-07-04 09:05:07"},  // zero padding in every field
        {1, 1, 1, 0, 0, 0, "0001-01-01 00:00:00"},
        {9999, 12, 31, 23, 59, 59, "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime t = At(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(FormatDateText(t), c.text);
        const auto parsed = ParseDateText(c.text);
        // Stops the test here on failure, since the lines below read the parsed value.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, t);
        // Compares with the numbers in the table and not with t, so a wrong conversion shared by
        // both values would still show.
        EXPECT_EQ(parsed->Year(), c.y);
        EXPECT_EQ(parsed->Month(), c.mo);
        EXPECT_EQ(parsed->Day(), c.d);
        EXPECT_EQ(parsed->Hour(), c.h);
        EXPECT_EQ(parsed->Minute(), c.mi);
        EXPECT_EQ(parsed->Second(), c.s);
    }
}

TEST(DateText, FormatDropsTheSubSecondPart) {
    // Rounding to the nearest second would carry all the way to 2025-01-01 00:00:00, so this
    // moment shows that the fraction is cut off.
    const DateTime t = At(2024, 12, 31, 23, 59, 59).AddSeconds(0.999);
    EXPECT_EQ(t.Microsecond(), 999000);
    EXPECT_EQ(FormatDateText(t), "2024-12-31 23:59:59");
    EXPECT_EQ(ParseDateText(FormatDateText(t)), At(2024, 12, 31, 23, 59, 59));
}

TEST(DateText, RejectsEverythingButTheOneForm) {
    const char* bad[] = {
        "",
        "2024-03-05",             // date only
        "2024-03-05 10:20",       // no seconds
        "2024-3-05 10:20:30",     // short month
        "2024-03-05 1:20:30",     // short hour
        "24-03-05 10:20:30",      // two-digit year
        "02024-03-05 10:20:30",   // five-digit year
        "2024/03/05 10:20:30",    // wrong separators
        "2024-03-05T10:20:30",    // ISO 'T'
        "2024-03-05 10.20.30",    // wrong time separators
        "2024-03-05  10:20:30",   // two spaces
        " 2024-03-05 10:20:30",   // leading space
        "2024-03-05 10:20:30 ",   // trailing space
        "2024-03-05 10:20:30Z",   // trailing text
        "2024-03-05 10:20:30.5",  // fraction
        "2024-0a-05 10:20:30",    // non-digit
        "+024-03-05 10:20:30",    // sign in a digit slot
        "2024-03-05 10:-1:30",    // sign in a digit slot
        "2024-04-31 10:20:30",    // day 31 of a 30-day month
        "2023-02-29 10:20:30",    // Feb 29 of a non-leap year
        "1900-02-29 10:20:30",    // century that is not a leap year
        "2024-02-30 10:20:30",
        "2024-00-10 10:20:30",
        "2024-13-10 10:20:30",
        "2024-03-00 10:20:30",
        "2024-03-05 24:00:00",   // hour 24
        "2024-03-05 10:60:30",   // minute 60
        "2024-03-05 10:20:60",   // leap second
        "0000-01-01 00:00:00",   // year 0
        "3/5/2024 10:20:30 AM",  // a culture's default form
    };
    for (const char* text : bad) {
        EXPECT_FALSE(ParseDateText(text).has_value()) << '"' << text << '"';
    }
    // A valid text embedded in a longer view must not be read past its end.
    const std::string longer = "2024-03-05 10:20:30xyz";
    // The form is exactly 19 characters long. With 18 the last digit of the seconds is outside the
    // view, and a parser that read on would find it in the string and wrongly accept.
    EXPECT_TRUE(ParseDateText(std::string_view(longer).substr(0, 19)).has_value());
    EXPECT_FALSE(ParseDateText(std::string_view(longer).substr(0, 18)).has_value());
}

// --- DateTime ---

TEST(DateTime, FromPartsRejectsImpossibleDates) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // Steps just past the limits of each field, and covers days that exist in some months or years
    // but not in the given one.
    const Case bad[] = {
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {-1, 1, 1, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0},  {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
        {2024, 1, 32, 0, 0, 0}, {2024, 6, 31, 0, 0, 0}, {2024, 11, 31, 0, 0, 0},
        {2023, 2, 29, 0, 0, 0}, {2100, 2, 29, 0, 0, 0}, {2024, 2, 30, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, -1, 0, 0}, {2024, 1, 1, 0, 60, 0},
        {2024, 1, 1, 0, -1, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, 0, 0, -1},
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s).has_value())
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    }
    // 2400 divides by 400 and so is a leap year, unlike 2100 above.
    EXPECT_TRUE(DateTime::FromParts(2400, 2, 29, 23, 59, 59).has_value());
}

// Walks every day of the calendar range: catches any slip in the day-number conversion.
TEST(DateTime, EveryDayFollowsTheCalendar) {
    DateTime t = DateTime::MinValue();
    // A second calendar counted by hand beside t. It takes only month lengths from DaysInMonth, so
    // the day-number conversion is compared with plain counting.
    int y = 1, mo = 1, d = 1;
    int dayOfWeek = 1;  // 0001-01-01 was a Monday
    long mismatches = 0;
    for (;;) {
        if (t.Year() != y || t.Month() != mo || t.Day() != d || t.DayOfWeek() != dayOfWeek ||
            t != At(y, mo, d)) {
            // Reports only the first four, because one slip could shift all later days and the
            // walk covers over 3.6 million of them.
            if (++mismatches < 5) ADD_FAILURE() << y << "-" << mo << "-" << d;
        }
        // Leaves after the last day was compared but before the next AddDays, which would stop at
        // the calendar's end and never move on.
        if (y == 9999 && mo == 12 && d == 31) break;
        t = t.AddDays(1);
        // Days of the week run from 0 for Sunday to 6 for Saturday.
        dayOfWeek = (dayOfWeek + 1) % 7;
        // After 29 February 2024, d becomes 30, which is more than 29, so the date moves to 1
        // March. December carries into the next year in the same way.
        if (++d > DaysInMonth(y, mo)) {
            d = 1;
            if (++mo > 12) {
                mo = 1;
                ++y;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(At(2024, 1, 1).DayOfWeek(), 1);
    EXPECT_EQ(At(1970, 1, 1).DayOfWeek(), 4);
}

TEST(DateTime, ArithmeticCrossesMonthAndYearBoundaries) {
    EXPECT_EQ(At(2023, 12, 31, 23, 59, 59).AddSeconds(1), At(2024, 1, 1));
    EXPECT_EQ(At(2024, 2, 28, 12).AddDays(1), At(2024, 2, 29, 12));
    EXPECT_EQ(At(2023, 2, 28, 12).AddDays(1), At(2023, 3, 1, 12));
    EXPECT_EQ(At(2024, 1, 1).AddMinutes(-1), At(2023, 12, 31, 23, 59));
    // 29 February lies in between: 24 hours back reaches its start, and 12 more reach noon on the
    // 28th.
    EXPECT_EQ(At(2024, 3, 1).AddHours(-36), At(2024, 2, 28, 12));
    // 2024 has 366 days and this stretch includes its leap day, so the same date comes up a year
    // later.
    EXPECT_EQ(At(2024, 1, 31, 10).AddDays(366), At(2025, 1, 31, 10));
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(0.25).Microsecond(), 250000);

    struct Span {
        DateTime later, earlier;
        double seconds;
    };
    // Each pair crosses a boundary where a wrong month or year length changes the result. From 28
    // February to 1 March is two days in 2024 but one in 2023 and 1900.
    const Span spans[] = {
        {At(2024, 3, 1), At(2024, 2, 28), 2 * 86400.0},  // leap February
        {At(2023, 3, 1), At(2023, 2, 28), 86400.0},
        {At(1900, 3, 1), At(1900, 2, 28), 86400.0},  // century, not leap
        {At(2025, 1, 1, 0, 0, 5), At(2024, 12, 31, 23, 59, 55), 10.0},
        {At(2025, 1, 1), At(2024, 1, 1), 366 * 86400.0},
        {At(2024, 5, 1, 6), At(2024, 4, 30, 18), 12 * 3600.0},  // 30-day month end
    };
    for (const Span& s : spans) {
        SCOPED_TRACE(FormatDateText(s.later) + " - " + FormatDateText(s.earlier));
        const TimeSpan forward = s.later - s.earlier;
        EXPECT_DOUBLE_EQ(forward.TotalSeconds(), s.seconds);
        EXPECT_DOUBLE_EQ(forward.TotalMinutes(), s.seconds / 60);
        EXPECT_DOUBLE_EQ(forward.TotalHours(), s.seconds / 3600);
        EXPECT_DOUBLE_EQ(forward.TotalDays(), s.seconds / 86400);
        const TimeSpan back = s.earlier - s.later;  // a moment in the future reads negative
        EXPECT_DOUBLE_EQ(back.TotalSeconds(), -s.seconds);
        EXPECT_LT(back, TimeSpan());
        EXPECT_LT(s.earlier, s.later);
        // Adding the difference back must give exactly the later moment, so subtraction and
        // addition agree.
        EXPECT_EQ(s.earlier.Add(forward), s.later);
    }
}

TEST(DateTime, ArithmeticStopsAtTheCalendarEnds) {
    const DateTime last = At(9999, 12, 31, 23, 59, 59);
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    // Ten days past the end must give the last second of the calendar, not wrap round to an early
    // date.
    EXPECT_EQ(FormatDateText(last.AddDays(10)), "9999-12-31 23:59:59");
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    // Far more than an integer count of time can hold. Converting such a double to an integer is
    // undefined in C++, so the limit has to apply before the conversion.
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(-INFINITY), DateTime::MinValue());
    // NaN leaves the moment unchanged. Comparisons such as < and > with NaN are false, so limit
    // checks alone would not catch it.
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(NAN), At(2024, 1, 1));
}

// --- Clocks ---

TEST(ManualClock, MovesOnlyWhenTold) {
    ManualClock manual(At(2024, 12, 31, 23, 59, 0));
    // Reads go through the base type while changes go through manual, as for code that is only
    // handed a Clock.
    const Clock& clock = manual;
    EXPECT_EQ(clock.Now(), At(2024, 12, 31, 23, 59, 0));
    EXPECT_EQ(clock.Now(), clock.Now());
    // 60 seconds reach midnight and 30.5 remain. The half second is kept and shows up in
    // Microsecond, though the text drops it.
    manual.Advance(90.5);
    EXPECT_EQ(FormatDateText(clock.Now()), "2025-01-01 00:00:30");
    EXPECT_EQ(clock.Now().Microsecond(), 500000);
    // Going back is allowed: one hour before 00:00:30.5 is 23:00:30.5 on the day before.
    manual.Advance(-3600);
    EXPECT_EQ(FormatDateText(clock.Now()), "2024-12-31 23:00:30");
    manual.Set(At(2000, 2, 29));
    EXPECT_EQ(clock.Now(), At(2000, 2, 29));
}

TEST(SystemClock, ReadsLocalTimeAndMovesByItsOffset) {
    SystemClock clock;
    // Read before the clock, so the clock may be slightly ahead. The 5 second tolerance covers
    // that delay and the fraction that time() drops.
    const time_t raw = time(nullptr);
    tm local{};
    ASSERT_NE(localtime_r(&raw, &local), nullptr);
    // tm counts years from 1900 and months from 0. Its seconds may reach 60 at a leap second,
    // which FromParts rejects, hence the limit of 59.
    const DateTime expected = At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                 local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
    const DateTime before = clock.Now();
    EXPECT_LT(std::abs((before - expected).TotalSeconds()), 5.0);

    // Moves add up: 3600 - 0.5 leaves an offset of 3599.5 seconds.
    clock.Move(3600);
    clock.Move(-0.5);
    EXPECT_DOUBLE_EQ(clock.Offset().TotalSeconds(), 3599.5);
    const double moved = (clock.Now() - before).TotalSeconds();
    // Real time also passes between the two reads, so the difference may exceed the offset but not
    // fall below it.
    EXPECT_GE(moved, 3599.5);
    EXPECT_LT(moved, 3599.5 + 5.0);
}

}  // namespace
}  // namespace mb
