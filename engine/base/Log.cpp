/*
 * Formats debug lines and sends each to the trace, and to stderr as well when verbose; the
 * printf-style calls all end in debug().
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <vector>

namespace eng {

void Log::debug(const std::string& tag, const std::string& text) {
    if (verbose_) std::fprintf(stderr, "D/%s: %s\n", tag.c_str(), text.c_str());
    trace_.event("log", {{"tag", tag}, {"text", text}});
}

void Log::debugf(const std::string& tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vdebugf(tag, format, args);
    va_end(args);
}

void Log::vdebugf(const std::string& tag, const char* format, va_list args) {
    // Measuring uses up a va_list, so it runs on a copy and ARGS is still fresh for the real
    // write.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    debug(tag, std::string(buf.data(), static_cast<size_t>(n)));
}

}  // namespace eng
