#pragma once
// Asset lookup through search paths, and the app's writable folder.
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Files {
public:
    // The asset root; search paths are folders relative to it (or absolute).
    void setAssetRoot(std::string root);
    const std::string& assetRoot() const { return root_; }
    // Appended after the default entry (the root itself); looked up in order.
    void addSearchPath(const std::string& folder);
    const std::vector<std::string>& searchPaths() const { return paths_; }

    // Full path of an asset name, or nullopt if no search path holds it. Absolute names are taken as they are.
    std::optional<std::string> resolve(const std::string& name) const;
    // Whole file content, or nullopt if it cannot be read.
    std::optional<std::string> read(const std::string& name) const;

    // The writable folder (settings, downloads, captures), created on demand; ends without a slash.
    void setWritableFolder(std::string folder);
    const std::string& writableFolder() const { return writable_; }
    std::string writablePath(const std::string& fileName) const;

private:
    std::string root_ = ".";
    std::vector<std::string> paths_;
    std::string writable_ = ".";
};

// Reads a file by full path.
std::optional<std::string> readFile(const std::string& path);

}  // namespace eng
