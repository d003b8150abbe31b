#pragma once
// Asset lookup through search paths, the app's writable folder, and reading and replacing whole files.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace eng {

class Files {
public:
    // The asset root; search paths are folders relative to it (or absolute).
    void setAssetRoot(std::string root);
    const std::string& assetRoot() const { return root_; }
    // Appended after the default entry (the root itself); looked up in order.
    void addSearchPath(const std::string& folder);
    const std::vector<std::string>& searchPaths() const { return paths_; }

    // Full path of an asset name, or nullopt if no search path holds it. A name with a ".." step is
    // refused, and so is a full path outside the writable folder.
    std::optional<std::string> resolve(const std::string& name) const;
    // Whole file content, or nullopt if it cannot be read.
    std::optional<std::string> read(const std::string& name) const;

    // The writable folder (settings, downloads, captures), created on demand; ends without a slash.
    void setWritableFolder(std::string folder);
    const std::string& writableFolder() const { return writable_; }
    std::string writablePath(const std::string& fileName) const;
    // Removes the partial files (see kPartialMark) a run that was killed left in the writable folder;
    // returns how many went. Called once at start-up, before anything writes there (the instance lock
    // keeps every other run out of it).
    int removePartialFiles() const;

private:
    bool allowed(const std::string& name) const;

    std::string root_ = ".";
    std::vector<std::string> paths_;
    std::string writable_ = ".";
};

// A file being written goes to PATH + kPartialMark + six random characters beside PATH, and is
// renamed to PATH only when whole.
inline constexpr std::string_view kPartialMark = ".part-";

// In a folder other runs may be writing too, a partial file untouched this long is a killed writer's:
// a live one finishes or writes again well within it.
inline constexpr int kStalePartialSeconds = 60;

// Removes from FOLDER the partial files of the names OURS accepts (the name before the mark) that
// nothing has changed for at least OLDER_THAN seconds: regular files only, never a link nor what it
// points to. Returns how many went; a folder that cannot be read has none.
int removePartialFiles(const std::string& folder, const std::function<bool(std::string_view name)>& ours,
                       int olderThan);

// Makes the folder PATH and every missing folder above it, each readable by the user alone (0700, as
// the base directory rules ask of the folders an application makes); folders that exist keep their
// modes.
Result<void> makePrivateFolder(const std::string& path);

// Reads a regular file by full path: its bytes. Anything else (a folder, a FIFO, a device) is refused
// without waiting on it.
Result<std::string> readFile(const std::string& path);

// How much replaceFile does to keep what it wrote. Synced: the file, then its folder, so that the new
// content outlives the machine stopping just after. Renamed: only put in place whole, so that a reader
// sees all of the old content or all of the new; enough for a run's own output (a snapshot).
enum class Durability { synced, renamed };

// Writes DATA to PATH so that PATH is always either its old content or all of DATA: through a fresh
// partial file beside it, every write and the close checked, synced, renamed over PATH, then the
// folder synced (the syncs only if DURABILITY says so). On failure PATH is as it was and no partial
// file is left.
Result<void> replaceFile(const std::string& path, std::string_view data,
                         Durability durability = Durability::synced);

// Success when PATH can take what a run writes out for its user (a trace, a recording, a snapshot, a
// dump), else why not: it must be a regular file or not exist yet (a FIFO, a device or a folder is
// refused without waiting on it), and must not lie in PRIVATE_FOLDER (the game's data folder, whose
// files are the player's), through a link either.
Result<void> checkOutput(const std::string& path, const std::string& privateFolder);

// Opens PATH, checked as above, to be written from its start. Never waits, even on a FIFO put there
// after the check. A file descriptor, or why PATH cannot be written.
Result<int> openOutput(const std::string& path, const std::string& privateFolder);

// The first half of replaceFile: DATA written whole (and synced, if DURABILITY says so) to a fresh
// partial file beside PATH, whose name is returned. On failure no file is left.
Result<std::string> writePartialFile(const std::string& path, std::string_view data,
                                     Durability durability = Durability::synced);

// Puts the whole file PARTIAL in place as PATH only if no file has that name, so nothing is ever
// replaced, then syncs the folder. True once it is in place, false when the name is taken (PARTIAL
// stays); an error when it cannot be put there.
Result<bool> linkInPlace(const std::string& partial, const std::string& path);

}  // namespace eng
