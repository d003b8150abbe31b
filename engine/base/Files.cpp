#include "engine/base/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace eng {

void Files::setAssetRoot(std::string root) { root_ = std::move(root); }

void Files::addSearchPath(const std::string& folder) { paths_.push_back(folder); }

std::optional<std::string> Files::resolve(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    if (fs::path(name).is_absolute()) {
        if (fs::is_regular_file(name, ec)) return name;
        return std::nullopt;
    }
    fs::path root(root_);
    if (fs::is_regular_file(root / name, ec)) return (root / name).string();
    for (const auto& folder : paths_) {
        fs::path base = fs::path(folder).is_absolute() ? fs::path(folder) : root / folder;
        if (fs::is_regular_file(base / name, ec)) return (base / name).string();
    }
    return std::nullopt;
}

std::optional<std::string> Files::read(const std::string& name) const {
    auto path = resolve(name);
    if (!path) return std::nullopt;
    return readFile(*path);
}

void Files::setWritableFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    writable_ = std::move(folder);
    std::error_code ec;
    fs::create_directories(writable_, ec);
}

std::string Files::writablePath(const std::string& fileName) const { return writable_ + "/" + fileName; }

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace eng
