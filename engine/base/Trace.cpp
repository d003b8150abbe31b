/*
 * Turns each event into one JSON object stamped with the time last set, then gives it to the
 * observer and to the file, whichever are there. A failed write is remembered and closes the file,
 * while an observer keeps receiving events.
 */
#include "engine/base/Trace.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/base/Files.h"

namespace eng {

Result<void> Trace::open(const std::string& path, const std::string& privateFolder) {
    close();
    written_ = Result<void>::success();
    if (path.empty()) return Result<void>::success();
    path_ = path;
    Result<int> fd = openOutput(path, privateFolder);
    if (!fd) return Result<void>::failure(fd.error());
    if (!(file_ = ::fdopen(*fd, "w"))) {
        // The message is built before ::close, which may change errno. The failed fdopen took no
        // ownership, so the descriptor is still ours to close.
        std::string why = "cannot write " + path + ": " + std::strerror(errno);
        ::close(*fd);
        return Result<void>::failure(why);
    }
    return Result<void>::success();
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
    for (auto& [k, v] : fields.items()) line[k] = v;
    if (observer_) observer_(line);
    if (file_) {
        std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
        text += '\n';
        // Flushing each line brings a full disk to light at once.
        if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
            written_ = Result<void>::failure("cannot write the trace file " + path_ + ": " + std::strerror(errno));
            close();
        }
    }
}

}  // namespace eng
