#pragma once
// Asserts for programmer errors: a call the code's own callers should never
// make (a missing component the scene always adds, an index past a table the
// code itself sized). Not for bad input from outside, which is logged and
// answered with safe defaults where it is read.
//
//   ZB_ASSERT(bomb != nullptr, "a queued bomb without its object");
//   ZB_ASSERT(index < rows.size(), "row past the table", fallbackRow);
//
// When the condition is false, a debug build (no NDEBUG) logs the message
// with the condition and its place and stops the program, so the fault is
// seen where it happens. A release build logs the same line and leaves the
// calling function at once, returning the optional third argument, so the
// game goes on.

#include <string_view>

namespace engine {

// Logs the failed assert; stops the program unless NDEBUG is defined.
void ReportFailedAssert(std::string_view condition, std::string_view message, const char* file, int line);

}  // namespace engine

#define ZB_ASSERT(condition, message, ...)                                        \
    do {                                                                          \
        if (!(condition)) [[unlikely]] {                                          \
            ::engine::ReportFailedAssert(#condition, message, __FILE__, __LINE__); \
            return __VA_ARGS__;                                                   \
        }                                                                         \
    } while (false)
