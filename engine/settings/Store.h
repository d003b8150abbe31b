#pragma once
// Typed key-value settings (bool, 32-bit int, string). Reads name a default; writes take effect at once
// and are persisted by flush() in the Android shared-preferences XML layout, written to a temporary
// file, synced and renamed over the old one, so a crash never leaves a torn file.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace eng {

class Store {
public:
    using Value = std::variant<bool, int32_t, std::string>;

    Store(Trace& trace, Log& log) : trace_(trace), log_(log) {}

    // Reads FILE if it exists. An unreadable file is moved aside (FILE + ".broken") and the store
    // starts empty, with one log line.
    void open(const std::string& file);

    bool getBool(const std::string& key, bool def = false) const;
    int32_t getInt(const std::string& key, int32_t def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int32_t value);
    void setString(const std::string& key, const std::string& value);

    bool dirty() const { return dirty_; }
    // Writes the file if anything changed since the last flush. Returns false if writing failed (one log
    // line; the next change tries again). A store never opened keeps its values in memory only.
    bool flush();

private:
    void set(const std::string& key, Value value);

    Trace& trace_;
    Log& log_;
    std::string file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace eng
