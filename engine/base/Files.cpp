/*
 * Finds assets by name, reads whole files, and puts written files in place under their final name
 * once they are complete. Files::read goes through resolve, and resolve through allowed, before
 * readFile opens anything. Writing goes through writePartialFile, followed by a rename that
 * replaces (replaceFile) or one that does not (linkInPlace). openOutput is the exception: after
 * checkOutput it hands out a descriptor on the path itself, to be written in place.
 * removePartialFiles recognises leftovers by the name pattern writePartialFile gives them.
 */
#include "engine/base/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace eng {

namespace {

// mkstemp's six characters.
constexpr size_t kPartialRandom = 6;

// The name NAME is the partial file of, or none if it is no partial file's.
std::optional<std::string_view> partialOf(std::string_view name) {
    // The last mark counts, so a name that itself contains the mark still works. For
    // "a.png.part-x1Y2z3" the mark is at 5 and the tail at 11, six characters remain, and the
    // result is "a.png". That result is a view into NAME and must not outlive it.
    size_t mark = name.rfind(kPartialMark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    size_t tail = mark + kPartialMark.size();
    if (name.size() - tail != kPartialRandom) return std::nullopt;
    for (size_t i = tail; i < name.size(); ++i) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the
        // unsigned char.
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) return std::nullopt;
    }
    return name.substr(0, mark);
}

std::string describe(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

bool writeAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, yet the callers report errno, so one is supplied
            // here.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Makes a rename in PATH's folder durable.
void syncFolderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    // A bare file name such as "save.dat" has an empty parent path, which means the current
    // folder. A folder that cannot be opened is passed over silently, as the rename itself has
    // already happened.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void Files::setAssetRoot(std::string root) { root_ = std::move(root); }

void Files::addSearchPath(const std::string& folder) { paths_.push_back(folder); }

// Content names what it loads, so a name must not lead out of the assets: no ".." step, and a full
// path only to a file of the app's own writable folder (a downloaded picture).
bool Files::allowed(const std::string& name) const {
    const fs::path path(name);
    for (const fs::path& step : path)
        if (step == "..") return false;
    if (!path.is_absolute()) return true;
    std::error_code ec;
    // The writable folder may be relative (it starts as "."), so it is made absolute before it is
    // compared with a full path.
    const fs::path own = fs::absolute(writable_, ec).lexically_normal();
    if (ec) return false;
    // With "/data/app" as the writable folder, "/data/app/pic.png" becomes "pic.png" and passes,
    // "/data/other" becomes "../other" and is refused, and the folder itself becomes "." and is
    // refused too.
    const fs::path inside = path.lexically_normal().lexically_relative(own);
    return !inside.empty() && *inside.begin() != ".." && *inside.begin() != ".";
}

std::optional<std::string> Files::resolve(const std::string& name) const {
    if (name.empty() || !allowed(name)) return std::nullopt;
    std::error_code ec;
    if (fs::path(name).is_absolute()) {
        if (fs::is_regular_file(name, ec)) return name;
        return std::nullopt;
    }
    fs::path root(root_);
    // The root is tried before the search paths, and the first regular file found wins, so an
    // earlier folder hides files of the same name in later ones.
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
    Result<std::string> bytes = readFile(*path);
    if (!bytes) return std::nullopt;
    return bytes.take();
}

// Trailing slashes go, so "data//" becomes "data", but a lone "/" stays, since stripping it would
// leave an empty path.
void Files::setWritableFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    writable_ = std::move(folder);
    // A folder that cannot be made shows in the first write there, which says so.
    (void)makePrivateFolder(writable_);
}

std::string Files::writablePath(const std::string& fileName) const { return writable_ + "/" + fileName; }

int Files::removePartialFiles() const {
    // An age limit of 0 spares no file for having been changed recently, which is right only while
    // nobody else writes in this folder.
    return eng::removePartialFiles(writable_, [](std::string_view) { return true; }, 0);
}

int removePartialFiles(const std::string& folder, const std::function<bool(std::string_view)>& ours,
                       int olderThan) {
    int removed = 0;
    const std::time_t now = std::time(nullptr);
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end, so the loop is skipped and 0
    // is returned.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::optional<std::string_view> of = partialOf(name);
        if (!of || !ours(*of)) continue;
        // lstat: a link is never followed, and never taken for a file of ours.
        struct stat st {};
        // With a limit of 60, a file changed 59 seconds ago stays and one changed 60 seconds ago
        // goes.
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < olderThan)
            continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

Result<void> makePrivateFolder(const std::string& path) {
    using R = Result<void>;
    fs::path made;
    // For "/a/b" this tries "/", "/a" and "/a/b" in turn. Steps already there fail with EEXIST,
    // which is no error, so calling this again is harmless.
    for (const auto& part : fs::path(path)) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return R::failure(describe("cannot make", made.string(), errno));
    }
    struct stat st {};
    // mkdir also answers EEXIST when a plain file has the name, so the end result is checked. stat
    // follows links, so a link to a folder is accepted.
    if (::stat(path.c_str(), &st) != 0) return R::failure(describe("cannot inspect", path, errno));
    if (!S_ISDIR(st.st_mode)) return R::failure(path + " is not a folder");
    return R::success();
}

Result<std::string> readFile(const std::string& path) {
    auto fail = [](std::string why) { return Result<std::string>::failure(std::move(why)); };
    // Non-blocking, so that opening a FIFO does not wait for a writer; a regular file reads as usual.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(describe("cannot open", path, errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved before close, which may overwrite errno.
        int err = errno;
        ::close(fd);
        return fail(describe("cannot inspect", path, err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(path + (S_ISDIR(st.st_mode) ? " is a folder, not a file" : " is not a regular file"));
    }
    std::string out;
    // The size is only a hint for the allocation. The loop reads until read returns 0, so a file
    // that grows meanwhile, or reports a size of 0 as those in /proc do, is still read to its end.
    out.reserve(size_t(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return fail(describe("cannot read", path, err));
        }
        if (n == 0) break;
        out.append(buffer, size_t(n));
    }
    ::close(fd);
    return Result<std::string>::success(std::move(out));
}

Result<void> checkOutput(const std::string& path, const std::string& privateFolder) {
    auto refuse = [](std::string why) { return Result<void>::failure(std::move(why)); };
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    // A missing file may set ec as well, so the status type tells it apart from a real failure; a
    // path that does not exist yet is fine.
    if (ec && status.type() != fs::file_type::not_found) return refuse(describe("cannot inspect", path, ec.value()));
    if (fs::exists(status) && !fs::is_regular_file(status))
        return refuse(path + (fs::is_directory(status) ? " is a folder, not a file" : " is not a regular file"));
    // weakly_canonical resolves links in the part of the path that exists and normalises the rest,
    // so a file not made yet can be compared too.
    fs::path where = fs::weakly_canonical(fs::absolute(path, ec), ec);
    fs::path mine = fs::weakly_canonical(fs::absolute(privateFolder, ec), ec);
    if (!privateFolder.empty() && !ec) {
        // Whole path steps are compared, not characters: with "/data/app" as the private folder,
        // "/data/app/x" matches all its steps and is refused, while "/data/app2/x" differs at
        // "app2" and passes.
        auto [end, _] = std::mismatch(mine.begin(), mine.end(), where.begin(), where.end());
        if (end == mine.end())
            return refuse(path + " is in the game's data folder " + privateFolder + ", whose files are the player's");
    }
    return Result<void>::success();
}

Result<int> openOutput(const std::string& path, const std::string& privateFolder) {
    if (Result<void> usable = checkOutput(path, privateFolder); !usable) return Result<int>::failure(usable.error());
    // Non-blocking: a FIFO without a reader fails at once, and one with a reader is refused below.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return Result<int>::failure(describe("cannot write", path, errno));
    struct stat st {};
    // Opened without O_TRUNC, the file is emptied only once fstat has shown it to be regular.
    // O_NONBLOCK, needed just for the open, is then cleared so that the caller gets an ordinary
    // blocking descriptor, which is the caller's to close.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0 ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return Result<int>::failure(path + " is not a regular file");
    }
    return Result<int>::success(fd);
}

Result<std::string> writePartialFile(const std::string& path, std::string_view data, Durability durability) {
    using R = Result<std::string>;
    // mkstemp overwrites the six X's in place, so PARTIAL then holds the real name. Being beside
    // PATH keeps both on one file system, which rename needs. The file is made with mode 0600, and
    // the rename carries that mode over to PATH.
    std::string partial = path + std::string(kPartialMark) + std::string(kPartialRandom, 'X');
    int fd = ::mkstemp(partial.data());
    if (fd < 0) return R::failure(describe("cannot create a file beside", path, errno));
    bool ok = writeAll(fd, data) && (durability == Durability::renamed || ::fsync(fd) == 0);
    int err = errno;
    // A failing close counts as a failed write, but its error is reported only if nothing failed
    // earlier, so the first cause is the one shown.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) return R::success(std::move(partial));
    ::unlink(partial.c_str());
    return R::failure(describe("cannot write", path, err));
}

Result<void> replaceFile(const std::string& path, std::string_view data, Durability durability) {
    Result<std::string> partial = writePartialFile(path, data, durability);
    if (!partial) return Result<void>::failure(partial.error());
    if (::rename(partial->c_str(), path.c_str()) == 0) {
        // The folder is synced after the rename, because it is the changed folder entry that has
        // to reach the disk.
        if (durability == Durability::synced) syncFolderOf(path);
        return Result<void>::success();
    }
    int err = errno;
    ::unlink(partial->c_str());
    return Result<void>::failure(describe("cannot write", path, err));
}

Result<bool> linkInPlace(const std::string& partial, const std::string& path) {
    auto refused = [&path](int err) {
        return err == EEXIST ? Result<bool>::success(false) : Result<bool>::failure(describe("cannot write", path, err));
    };
    if (::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        // A file system that cannot rename without replacing can still link without replacing.
        if (errno != EINVAL) return refused(errno);
        // link also fails with EEXIST when PATH is taken, so the fallback gives the same answer of
        // false. Between the link and the unlink both names lead to the same file, so removing the
        // partial name loses nothing.
        if (::link(partial.c_str(), path.c_str()) != 0) return refused(errno);
        ::unlink(partial.c_str());
    }
    syncFolderOf(path);
    return Result<bool>::success(true);
}

}  // namespace eng
