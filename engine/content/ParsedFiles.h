#pragma once
// Parsed content files kept by full path, so each file is parsed once however often it is loaded. An
// entry is parsed again if the file on disk changes (its time stamp or size), so a cache never hands
// out stale content. One per engine (Engine::moduleState); used on the main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Files.h"
#include "engine/base/Result.h"
#include "engine/core/Engine.h"

namespace eng {

template <class T>
class ParsedFiles {
public:
    using Value = std::shared_ptr<const T>;
    // Parses TEXT, the content of the asset NAME; errors name what is wrong (the caller adds NAME).
    using Parser = std::function<Result<Value>(const std::string& text)>;

    Result<Value> get(const std::string& name, const Parser& parse) {
        auto path = engine().files.resolve(name);
        if (!path) return Result<Value>::failure(name + ": no such file in the search paths");
        Stamp stamp = stampOf(*path);
        auto it = entries_.find(*path);
        if (it != entries_.end() && it->second.stamp == stamp) return Result<Value>::success(it->second.value);
        auto text = readFile(*path);
        if (!text) return Result<Value>::failure(name + ": cannot be read");
        auto parsed = parse(*text);
        if (!parsed) return Result<Value>::failure(name + ": " + parsed.error());
        entries_[*path] = {stamp, parsed.value()};
        return parsed;
    }

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        Value value;
    };
    static Stamp stampOf(const std::string& path) {
        std::error_code ec;
        return {std::filesystem::last_write_time(path, ec), std::filesystem::file_size(path, ec)};
    }
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace eng
