/*
 * Follows the /proc/self/exe link to the running program and looks for share beside its bin
 * folder, falling back to BUILT on any failure.
 */
#include "platform/desktop/Install.h"

#include <filesystem>

namespace desktop {

std::string shippedFolder(const std::string& sub, const std::string& built) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return built;
    auto installed = exe.parent_path().parent_path() / "share" / "puppy-salon" / sub;
    return std::filesystem::is_directory(installed, ec) ? installed.string() : built;
}

}  // namespace desktop
