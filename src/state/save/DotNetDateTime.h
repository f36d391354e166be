#pragma once
// A date-time stored the way the .NET runtime stores one in a binary stream:
// one 64-bit value holding the count of 100-nanosecond ticks since
// 0001-01-01 00:00:00 (proleptic Gregorian calendar) in its low 62 bits and
// the date kind in its top 2 bits. The default value is that minimum date with
// kind Unspecified. Equality compares the raw value (ticks and kind).

#include <cstdint>
#include <optional>

namespace zb {

enum class DateTimeKind : uint8_t {
    Unspecified = 0,
    Utc = 1,
    Local = 2,
    LocalAmbiguousDst = 3,  // a local time in the repeated hour of a DST change
};

struct CalendarDateTime {
    int32_t year = 1;  // 1 to 9999
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;

    bool operator==(const CalendarDateTime&) const = default;
};

class DotNetDateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

    constexpr DotNetDateTime() = default;

    // The raw 64-bit value as stored in a stream; fails when the ticks are
    // beyond the maximum date.
    static std::optional<DotNetDateTime> FromRaw(uint64_t raw);
    static std::optional<DotNetDateTime> FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Fails on a date or time of day that does not exist (or year outside 1..9999).
    static std::optional<DotNetDateTime> FromCalendar(const CalendarDateTime& when,
                                                      DateTimeKind kind = DateTimeKind::Unspecified);
    // Midnight of the given day, counted in whole days since 0001-01-01.
    static std::optional<DotNetDateTime> FromDays(int64_t days, DateTimeKind kind = DateTimeKind::Unspecified);

    uint64_t Raw() const { return raw_; }
    int64_t Ticks() const { return static_cast<int64_t>(raw_ & kTicksMask); }
    DateTimeKind Kind() const { return static_cast<DateTimeKind>(raw_ >> 62); }

    CalendarDateTime ToCalendar() const;
    // Whole days since 0001-01-01 (the time of day dropped).
    int64_t Days() const { return Ticks() / kTicksPerDay; }
    // The same day at 00:00:00, same kind.
    DotNetDateTime Date() const;

    // later - earlier in days, as a real number; the kinds are not looked at
    // (as in .NET date subtraction).
    static double DaysBetween(DotNetDateTime later, DotNetDateTime earlier);

    bool operator==(const DotNetDateTime&) const = default;

private:
    static constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
    constexpr explicit DotNetDateTime(uint64_t raw) : raw_(raw) {}

    uint64_t raw_ = 0;
};

}  // namespace zb
