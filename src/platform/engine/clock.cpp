/*
 * Represents times as a count of microseconds since 0001-01-01 and converts them to and from
 * calendar fields, text and the system's local time. FromParts is the strict way in and returns
 * nothing for an impossible date, while Add saturates and clamps to the calendar's ends. The field
 * getters divide the count on each call. SystemClock::Now joins these: it builds local time
 * through FromParts, then adds the fraction and offset_ through Add.
 */
#include "platform/engine/clock.h"

#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/engine/log.h"

namespace mb {

namespace {

constexpr int64_t MICROS_PER_SECOND = 1'000'000;
constexpr int64_t MICROS_PER_DAY = 86'400 * MICROS_PER_SECOND;

// Days from 1970-01-01 to a civil date (H. Hinnant's days_from_civil), valid for any year here.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count with the year before, so a year runs from March and the leap day
    // falls at its end, where it does not shift the other months.
    y -= m <= 2;
    // Rounds down for negative years as well, so the year within the 400-year era stays between 0
    // and 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(int64_t z) {
    // Undoes DaysFromCivil. Day 0 becomes 719468, which is era 4, year 369 of it and day 306
    // counted from March; that is month index 10, January, so the year moves up one to 1970-01-01.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr int64_t EPOCH_DAYS = DaysFromCivil(1, 1, 1);  // 0001-01-01 relative to 1970-01-01
// The last microsecond of 9999-12-31: the day count includes that day, hence the + 1 before the
// final - 1.
constexpr int64_t MAX_MICROS = (DaysFromCivil(9999, 12, 31) - EPOCH_DAYS + 1) * MICROS_PER_DAY - 1;

// Calendar fields are recomputed on each read: values are small and reads are rare.
Civil DateOf(int64_t micros) {
    return CivilFromDays(micros / MICROS_PER_DAY + EPOCH_DAYS);
}
int64_t MicrosOfDay(int64_t micros) {
    return micros % MICROS_PER_DAY;
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    // A sum can overflow only when both operands share a sign, so the sign of b tells which limit
    // was passed.
    if (__builtin_add_overflow(a, b, &r)) {
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return r;
}

}  // namespace

// --- TimeSpan ---

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // NaN would pass through the clamp below, and its conversion to an integer has no defined
    // value, so it becomes an empty span.
    if (std::isnan(seconds)) return TimeSpan();
    // Past the whole calendar range the exact value no longer matters; clamping keeps the cast
    // safe.
    const double limit = 1e18;
    const double micros = std::clamp(seconds * 1e6, -limit, limit);
    return TimeSpan(std::llround(micros));
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    return TimeSpan(SaturatingAdd(a.micros_, b.micros_));
}

// --- DateTime ---

bool IsLeapYear(int year) {
    // 1900 is not a leap year, 2000 and 2024 are.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    // Days are checked against the actual month and not carried over: 30 February gives no value
    // instead of a date in March.
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - EPOCH_DAYS;
    const int64_t secondOfDay = hour * 3600 + minute * 60 + second;
    return DateTime(days * MICROS_PER_DAY + secondOfDay * MICROS_PER_SECOND);
}

DateTime DateTime::MinValue() {
    return DateTime(0);
}
DateTime DateTime::MaxValue() {
    return DateTime(MAX_MICROS);
}

int DateTime::Year() const {
    return DateOf(micros_).year;
}
int DateTime::Month() const {
    return DateOf(micros_).month;
}
int DateTime::Day() const {
    return DateOf(micros_).day;
}
int DateTime::Hour() const {
    return static_cast<int>(MicrosOfDay(micros_) / (3600 * MICROS_PER_SECOND));
}
int DateTime::Minute() const {
    return static_cast<int>(MicrosOfDay(micros_) / (60 * MICROS_PER_SECOND) % 60);
}
int DateTime::Second() const {
    return static_cast<int>(MicrosOfDay(micros_) / MICROS_PER_SECOND % 60);
}
int DateTime::Microsecond() const {
    return static_cast<int>(micros_ % MICROS_PER_SECOND);
}

// Sunday is 0. Day 0 gives 1, Monday; 1970-01-01 is day 719162, and 719163 % 7 gives 4, Thursday.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((micros_ / MICROS_PER_DAY + 1) % 7);
}

DateTime DateTime::Add(TimeSpan span) const {
    const int64_t sum = SaturatingAdd(micros_, span.TotalMicroseconds());
    // The saturated sum keeps its direction, so a huge span ends at MaxValue or MinValue instead
    // of wrapping round to the other end.
    return DateTime(std::clamp<int64_t>(sum, 0, MAX_MICROS));
}

DateTime DateTime::AddSeconds(double seconds) const {
    return Add(TimeSpan::FromSeconds(seconds));
}

// --- Date text ---

std::string FormatDateText(DateTime time) {
    const Civil date = DateOf(time.Ticks());
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", date.year, date.month, date.day,
                       time.Hour(), time.Minute(), time.Second());
}

std::optional<DateTime> ParseDateText(std::string_view text) {
    // "yyyy-MM-dd HH:mm:ss": fixed positions, so shape is checked character by character.
    static constexpr std::string_view SHAPE = "dddd-dd-dd dd:dd:dd";
    if (text.size() != SHAPE.size()) return std::nullopt;
    for (size_t i = 0; i < SHAPE.size(); ++i) {
        const char c = text[i];
        // A 'd' in the shape stands for a digit and other characters must match exactly. This
        // tests form alone: "2024-02-30 10:00:00" passes here and is refused by FromParts.
        if (SHAPE[i] == 'd' ? (c < '0' || c > '9') : c != SHAPE[i]) return std::nullopt;
    }
    // Needs no digit check or overflow guard, because the loop above has proved the digits and no
    // field is longer than four.
    auto number = [text](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    return DateTime::FromParts(number(0, 4), number(5, 2), number(8, 2), number(11, 2),
                               number(14, 2), number(17, 2));
}

// --- Clocks ---

DateTime SystemClock::Now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    // Floor so times before 1970 still split into a whole second and a non-negative remainder.
    int64_t seconds = micros / MICROS_PER_SECOND;
    // Division rounds towards zero, so one microsecond before 1970 first gives 0 seconds and -1,
    // then becomes -1 seconds and 999999.
    int64_t fraction = micros % MICROS_PER_SECOND;
    if (fraction < 0) {
        fraction += MICROS_PER_SECOND;
        --seconds;
    }
    const time_t t = static_cast<time_t>(seconds);
    tm local{};
    std::optional<DateTime> base;
    // tm counts years from 1900 and months from 0. A year outside 1 to 9999 leaves base empty,
    // just as a failed conversion does, and both take the fallback below.
    if (localtime_r(&t, &local) != nullptr) {
        // tm_sec can be 60 on a leap second; the civil type has no such second.
        base = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
    }
    if (!base) {
        Log("SystemClock: local time unavailable, using 1970-01-01 00:00:00 plus the system time");
        base = DateTime::FromParts(1970, 1, 1, 0, 0, 0)
                   ->Add(TimeSpan::FromMicroseconds(seconds * MICROS_PER_SECOND));
    }
    // The fraction is added here because FromParts takes whole seconds; offset_ comes last and is
    // limited to the calendar range by Add.
    return base->Add(TimeSpan::FromMicroseconds(fraction)).Add(offset_);
}

}  // namespace mb
