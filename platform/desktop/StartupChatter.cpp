/*
 * Points stderr at an unlinked temporary file and later hands back what was written there, working
 * on descriptors so that output from C libraries is caught too. calmLine boils such text down to
 * at most one line.
 */
#include "platform/desktop/StartupChatter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace desktop {

StartupChatter::StartupChatter() {
    std::fflush(stderr);
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    std::string name = ((ec ? std::filesystem::path("/tmp") : folder) / "puppy-salon-startup-XXXXXX").string();
    scratch_ = ::mkstemp(name.data());
    if (scratch_ < 0) return;
    ::unlink(name.c_str());
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(scratch_, STDERR_FILENO) < 0) {
        ::close(scratch_);
        scratch_ = -1;
    }
}

StartupChatter::~StartupChatter() { stop(); }

std::string StartupChatter::stop() {
    // Negative means the redirect never took hold or was already undone, so the destructor after
    // an explicit stop() does nothing.
    if (scratch_ < 0) return {};
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::string text;
    char buffer[4096];
    ::lseek(scratch_, 0, SEEK_SET);
    // The loop ends at the end of the file or on a read error, keeping what was read so far.
    for (ssize_t n; (n = ::read(scratch_, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    ::close(scratch_);
    scratch_ = -1;
    return text;
}

std::string calmLine(const std::string& caught, bool withSound) {
    if (caught.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    auto mentions = [&caught](std::string_view word) { return caught.find(word) != std::string::npos; };
    // Missing sound outranks the runtime folder when both apply.
    std::string what = !withSound ? "no sound device found, playing without sound"
                       : mentions("XDG_RUNTIME_DIR") ? "no runtime folder for the session (XDG_RUNTIME_DIR)"
                                                     : "the system's libraries had start-up notes";
    return "puppy-salon: " + what;
}

}  // namespace desktop
