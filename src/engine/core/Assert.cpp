/*
 * Logs a failed assert as one line; without NDEBUG the line also goes to stderr before the abort,
 * otherwise control returns so ZB_ASSERT can leave its caller.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void ReportFailedAssert(std::string_view condition, std::string_view message, const char* file, int line) {
    const std::string text = "Assert failed: " + std::string(message) + " (" + std::string(condition) + ", " +
                             std::string(file) + ":" + std::to_string(line) + ")";
    Log::Error(text);
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
#endif
}

}  // namespace engine
