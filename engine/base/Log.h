#pragma once
// Debug log: each line goes to stderr (when verbose) and to the trace as a "log" event.
#include <cstdarg>
#include <string>

#include "engine/base/Trace.h"

namespace eng {

class Log {
public:
    explicit Log(Trace& trace) : trace_(trace) {}
    void setVerbose(bool verbose) { verbose_ = verbose; }

    void debug(const std::string& tag, const std::string& text);
    // printf-style formatting.
    void debugf(const std::string& tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void vdebugf(const std::string& tag, const char* format, va_list args);

private:
    Trace& trace_;
    bool verbose_ = false;
};

}  // namespace eng
