/*
 * Builds one JSON object per event, shows it to the observer, then appends it to the file if one
 * is open.
 */
#include "engine/base/Trace.h"

#include <cmath>

namespace eng {

bool Trace::open(const std::string& path) {
    close();
    if (path.empty()) return true;
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void Trace::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::event(const char* ev, Json fields) {
    if (!enabled()) return;
    Json line = Json::object();
    // Three decimals, kept as a number.
    line["t"] = std::round(now_ * 1000.0) / 1000.0;
    line["ev"] = ev;
    // A field named "t" or "ev" would overwrite the stamp set above.
    for (auto& [k, v] : fields.items()) line[k] = v;
    if (observer_) observer_(line);
    if (file_) {
        // Invalid UTF-8 is replaced instead of making dump() throw.
        std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
}

}  // namespace eng
