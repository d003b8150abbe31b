#pragma once
// Typed key-value settings (bool, 32-bit int, string). Reads name a default; writes take effect at once
// and are persisted in the Android shared-preferences XML layout. The file is written on a thread of
// the store's own (started by open), through replaceFile (a partial file synced and renamed over the
// old one, then the folder synced), so a crash never leaves a torn file and no frame waits for the disk.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/base/Trace.h"

namespace eng {

class Store {
public:
    using Value = std::variant<bool, int32_t, std::string>;
    // Writes DATA over the file at PATH.
    using Replace = std::function<Result<void>(const std::string& path, std::string_view data)>;

    // A string value and a key keep at most what takes this many bytes in the file, entities
    // counted (cut at a character's start).
    static constexpr size_t kMaxStringBytes = 64 * 1024;
    static constexpr size_t kMaxKeyBytes = 1024;
    // A file larger than this is treated as broken on reading, and never written.
    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;

    Store(Trace& trace, Log& log);
    Store(Trace& trace, Log& log, Replace replace);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Reads FILE if it exists. A file that was read and does not parse is moved aside to
    // FILE + ".broken" (or ".broken.1", ".broken.2", ... so that no earlier copy is overwritten) and
    // the store starts empty. A file that cannot be read (not a regular file, no permission, a read
    // error) is left as it is: the store starts empty and never saves over it. Either way one log line.
    void open(const std::string& file);

    // The entries of a settings file's BYTES as open reads them, or what does not parse.
    static Result<std::map<std::string, Value>> read(const std::string& bytes);

    bool getBool(const std::string& key, bool def = false) const;
    int32_t getInt(const std::string& key, int32_t def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    // Keys and string values are kept as the file can hold them: invalid UTF-8 becomes U+FFFD and
    // characters XML 1.0 cannot carry (most control characters) are dropped; keys and string values
    // are cut to kMaxKeyBytes and kMaxStringBytes. Reads give back what was kept, as the next run
    // reads it. Settings that would make the file larger than kMaxFileBytes are kept in memory only
    // (a failed write).
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int32_t value);
    void setString(const std::string& key, const std::string& value);

    bool dirty() const { return dirty_; }
    // Hands the values to the writer thread if anything changed since the last hand-over, and returns
    // at once. A failed write is logged here (or by flush), once, and retried at the next change.
    void startFlush();
    // startFlush, then waits until every hand-over is on disk. False if a write handed over since the
    // last flush failed (one log line). A store never opened, or kept off its file, keeps its values in
    // memory only.
    bool flush();

private:
    struct Writer;
    void set(const std::string& key, Value value);
    template <typename T>
    T get(const std::string& key, T def) const;
    void moveAside(const std::string& problem);
    bool reportFailures();

    Trace& trace_;
    Log& log_;
    Replace replace_;
    std::string file_;
    bool persists_ = false;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool failedSinceFlush_ = false;
    std::unique_ptr<Writer> writer_;
};

}  // namespace eng
