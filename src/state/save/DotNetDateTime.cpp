/*
 * Builds and takes apart packed date-times. The factories check their input and return nullopt
 * when it is out of range; those taking a calendar date or a day count turn it into ticks and
 * finish in FromTicks, which adds the kind. In the other direction, ToCalendar and DaysBetween
 * ignore the kind, while Date keeps it.
 */
#include "state/save/DotNetDateTime.h"

#include <chrono>

namespace zb {

namespace {

constexpr std::chrono::sys_days kEpoch{std::chrono::year{1} / std::chrono::January / 1};

}  // namespace

std::optional<DotNetDateTime> DotNetDateTime::FromRaw(uint64_t raw) {
    // The 62 tick bits can hold about 4.6e18, more than kMaxTicks, so masking alone does not prove
    // the range.
    if ((raw & kTicksMask) > static_cast<uint64_t>(kMaxTicks)) {
        return std::nullopt;
    }
    return DotNetDateTime(raw);
}

std::optional<DotNetDateTime> DotNetDateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > kMaxTicks) {
        return std::nullopt;
    }
    return DotNetDateTime(static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << 62));
}

std::optional<DotNetDateTime> DotNetDateTime::FromCalendar(const CalendarDateTime& when, DateTimeKind kind) {
    using namespace std::chrono;
    // The ranges are tested before the chrono types are built, because those store narrow values
    // and a large int could turn into a valid one. ok() then refuses dates such as 30 February.
    if (when.year < 1 || when.year > 9999 || when.month < 1 || when.month > 12 || when.day < 1 || when.day > 31) {
        return std::nullopt;
    }
    const year_month_day date{year{when.year}, month{static_cast<unsigned>(when.month)},
                              day{static_cast<unsigned>(when.day)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    if (when.hour < 0 || when.hour > 23 || when.minute < 0 || when.minute > 59 || when.second < 0 || when.second > 59) {
        return std::nullopt;
    }
    const int64_t days = (sys_days{date} - kEpoch).count();
    const int64_t seconds = int64_t{when.hour} * 3600 + int64_t{when.minute} * 60 + when.second;
    // For 0001-01-02 01:00:00, days is 1 and seconds is 3600, giving 864'000'000'000 +
    // 36'000'000'000 ticks.
    return FromTicks(days * kTicksPerDay + seconds * kTicksPerSecond, kind);
}

std::optional<DotNetDateTime> DotNetDateTime::FromDays(int64_t days, DateTimeKind kind) {
    // Bounding the days first keeps the multiplication below from overflowing; the last accepted
    // day is 3652058.
    if (days < 0 || days > kMaxTicks / kTicksPerDay) {
        return std::nullopt;
    }
    return FromTicks(days * kTicksPerDay, kind);
}

CalendarDateTime DotNetDateTime::ToCalendar() const {
    using namespace std::chrono;
    const year_month_day date{kEpoch + days{Days()}};
    const int64_t secondOfDay = (Ticks() % kTicksPerDay) / kTicksPerSecond;
    return CalendarDateTime{
        .year = static_cast<int32_t>(int{date.year()}),
        .month = static_cast<int32_t>(unsigned{date.month()}),
        .day = static_cast<int32_t>(unsigned{date.day()}),
        .hour = static_cast<int32_t>(secondOfDay / 3600),
        .minute = static_cast<int32_t>(secondOfDay / 60 % 60),
        .second = static_cast<int32_t>(secondOfDay % 60),
    };
}

DotNetDateTime DotNetDateTime::Date() const {
    return DotNetDateTime((raw_ & ~kTicksMask) | static_cast<uint64_t>(Days() * kTicksPerDay));
}

double DotNetDateTime::DaysBetween(DotNetDateTime later, DotNetDateTime earlier) {
    return static_cast<double>(later.Ticks() - earlier.Ticks()) / static_cast<double>(kTicksPerDay);
}

}  // namespace zb
