#include "frontend/ServerDateText.h"

#include <cstddef>

namespace zb {

namespace {

constexpr std::string_view kPattern = "MM-dd-yyyy HH:mm:ss";

// The number written by the digits at [at, at + count), or -1.
int Digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<DotNetDateTime> ParseServerDateText(std::string_view text) {
    if (text.size() != kPattern.size()) return std::nullopt;
    for (size_t i = 0; i < kPattern.size(); ++i) {
        const char p = kPattern[i];
        const bool separator = p == '-' || p == ' ' || p == ':';
        if (separator && text[i] != p) return std::nullopt;
    }
    CalendarDateTime when;
    when.month = Digits(text, 0, 2);
    when.day = Digits(text, 3, 2);
    when.year = Digits(text, 6, 4);
    when.hour = Digits(text, 11, 2);
    when.minute = Digits(text, 14, 2);
    when.second = Digits(text, 17, 2);
    if (when.month < 0 || when.day < 0 || when.year < 0 || when.hour < 0 || when.minute < 0 || when.second < 0) {
        return std::nullopt;
    }
    // FromCalendar refuses days, months, hours and years that do not exist.
    return DotNetDateTime::FromCalendar(when);
}

}  // namespace zb
