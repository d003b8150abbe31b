#include "engine/base/Trace.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/base/Files.h"

namespace eng {

bool Trace::open(const std::string& path, const std::string& privateFolder, std::string* error) {
    close();
    writeError_.clear();
    if (path.empty()) return true;
    std::string why;
    int fd = openOutput(path, privateFolder, &why);
    if (fd >= 0 && !(file_ = ::fdopen(fd, "w"))) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
    }
    if (!file_ && error) *error = why;
    path_ = path;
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
    for (auto& [k, v] : fields.items()) line[k] = v;
    if (observer_) observer_(line);
    if (file_) {
        std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
        text += '\n';
        if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
            writeError_ = "cannot write the trace file " + path_ + ": " + std::strerror(errno);
            close();
        }
    }
}

}  // namespace eng
