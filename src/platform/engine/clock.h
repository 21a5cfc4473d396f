// Local wall-clock time: a civil date-time to the microsecond, spans between two of them, the one
// date text form the game stores ("yyyy-MM-dd HH:mm:ss"), and clocks the game reads "now" from.
// Times are local civil time with no zone or DST: differences are plain calendar arithmetic.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mb {

// A signed length of time, exact to the microsecond.
class TimeSpan {
  public:
    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromMicroseconds(int64_t micros) { return TimeSpan(micros); }
    static TimeSpan FromSeconds(double seconds);  // rounded to the nearest microsecond

    constexpr int64_t TotalMicroseconds() const { return micros_; }
    double TotalSeconds() const { return static_cast<double>(micros_) / 1e6; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    double TotalDays() const { return TotalSeconds() / 86400.0; }

    constexpr TimeSpan operator-() const { return TimeSpan(-micros_); }
    friend TimeSpan operator+(TimeSpan a, TimeSpan b);  // saturates instead of overflowing
    constexpr auto operator<=>(const TimeSpan&) const = default;

  private:
    constexpr explicit TimeSpan(int64_t micros) : micros_(micros) {}
    int64_t micros_ = 0;
};

// A local civil date and time, years 1 to 9999 of the proleptic Gregorian calendar.
// Default-constructed it is 0001-01-01 00:00:00. Arithmetic that would leave the range stops at
// its ends, so every value has a valid date.
class DateTime {
  public:
    constexpr DateTime() = default;

    // Rejects (nullopt) anything that is not a real date and time of day.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute,
                                             int second);
    static DateTime MinValue();  // 0001-01-01 00:00:00
    static DateTime MaxValue();  // 9999-12-31 23:59:59.999999

    int Year() const;
    int Month() const;  // 1-12
    int Day() const;    // 1-31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Microsecond() const;  // 0-999999
    int DayOfWeek() const;    // 0 = Sunday ... 6 = Saturday

    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double seconds) const;  // rounded to the microsecond; NaN adds nothing
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

    // Microseconds since 0001-01-01 00:00:00.
    constexpr int64_t Ticks() const { return micros_; }

    constexpr auto operator<=>(const DateTime&) const = default;
    friend TimeSpan operator-(DateTime a, DateTime b) {
        return TimeSpan::FromMicroseconds(a.micros_ - b.micros_);
    }

  private:
    constexpr explicit DateTime(int64_t micros) : micros_(micros) {}
    int64_t micros_ = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1-12

// --- Date text ---
// The one stored text form of a date-time: "yyyy-MM-dd HH:mm:ss", 24 h, zero-padded. Formatting
// drops the sub-second part; parsing accepts exactly that shape and a real date, nothing else.
std::string FormatDateText(DateTime time);
std::optional<DateTime> ParseDateText(std::string_view text);

// --- Clocks ---
class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

// The machine's local time, shifted by an offset the driver or a debug command can move.
class SystemClock : public Clock {
  public:
    DateTime Now() const override;
    void Move(double seconds) { offset_ = offset_ + TimeSpan::FromSeconds(seconds); }
    TimeSpan Offset() const { return offset_; }

  private:
    TimeSpan offset_;
};

// A clock that only moves when told to: for tests and the headless driver.
class ManualClock : public Clock {
  public:
    explicit ManualClock(DateTime start) : now_(start) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime time) { now_ = time; }
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

  private:
    DateTime now_;
};

}  // namespace mb
