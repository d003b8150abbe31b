#include "engine/settings/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <pugixml.hpp>

#include "engine/base/Files.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

const char kDeclaration[] = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";

std::optional<int32_t> parseInt(const char* text) {
    int32_t v = 0;
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || ptr != end || ptr == text) return std::nullopt;
    return v;
}

std::optional<bool> parseBool(const char* text) {
    if (std::strcmp(text, "true") == 0) return true;
    if (std::strcmp(text, "false") == 0) return false;
    return std::nullopt;
}

// Reads the entries of a preferences document into OUT. Returns an empty string, or what is wrong.
// Kinds this store does not use (long, float, set) are skipped.
std::string readEntries(const pugi::xml_document& doc, std::map<std::string, Store::Value>& out) {
    pugi::xml_node map = doc.document_element();
    if (std::strcmp(map.name(), "map") != 0) return "no <map> element";
    for (pugi::xml_node entry : map.children()) {
        if (entry.type() != pugi::node_element) continue;
        std::string kind = entry.name();
        pugi::xml_attribute name = entry.attribute("name");
        if (kind != "boolean" && kind != "int" && kind != "string") continue;
        if (!name) return "<" + kind + "> without a name";
        if (kind == "string") {
            out[name.value()] = std::string(entry.child_value());
            continue;
        }
        const char* text = entry.attribute("value").value();
        if (kind == "boolean") {
            auto v = parseBool(text);
            if (!v) return "bad boolean for \"" + std::string(name.value()) + "\"";
            out[name.value()] = *v;
        } else {
            auto v = parseInt(text);
            if (!v) return "bad int for \"" + std::string(name.value()) + "\"";
            out[name.value()] = *v;
        }
    }
    return {};
}

std::string serialize(const std::map<std::string, Store::Value>& values) {
    pugi::xml_document doc;
    pugi::xml_node map = doc.append_child("map");
    for (const auto& [key, value] : values) {
        if (auto* b = std::get_if<bool>(&value)) {
            pugi::xml_node e = map.append_child("boolean");
            e.append_attribute("name") = key.c_str();
            e.append_attribute("value") = *b ? "true" : "false";
        } else if (auto* i = std::get_if<int32_t>(&value)) {
            pugi::xml_node e = map.append_child("int");
            e.append_attribute("name") = key.c_str();
            e.append_attribute("value") = std::to_string(*i).c_str();
        } else {
            pugi::xml_node e = map.append_child("string");
            e.append_attribute("name") = key.c_str();
            e.text() = std::get<std::string>(value).c_str();
        }
    }
    std::ostringstream out;
    out << kDeclaration;
    doc.save(out, "    ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const std::string& file) {
    std::string folder = fs::path(file).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes DATA to FILE through FILE.tmp, synced and renamed over it. Returns an empty string or the error.
std::string replaceFile(const std::string& file, const std::string& data) {
    std::string tmp = file + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + tmp + ": " + std::strerror(errno);
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), file.c_str()) == 0) {
        syncFolder(file);
        return {};
    }
    if (ok) err = errno;
    ::unlink(tmp.c_str());
    return "cannot write " + file + ": " + std::strerror(err);
}

}  // namespace

void Store::open(const std::string& file) {
    file_ = file;
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    if (!fs::exists(file, ec)) return;

    std::string problem;
    auto bytes = readFile(file);
    std::map<std::string, Value> read;
    if (!bytes) {
        problem = "cannot be read";
    } else {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed =
            doc.load_buffer(bytes->data(), bytes->size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
        problem = parsed ? readEntries(doc, read) : parsed.description();
    }
    if (problem.empty()) {
        values_ = std::move(read);
        return;
    }
    std::string aside = file + ".broken";
    fs::rename(file, aside, ec);
    log_.debug("Store", "settings file " + file + " is unreadable (" + problem + "); " +
                            (ec ? "could not move it aside (" + ec.message() + ")" : "kept as " + aside) +
                            "; starting from defaults");
}

bool Store::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<bool>(&it->second);
    return v ? *v : def;
}

int32_t Store::getInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

std::string Store::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Store::setBool(const std::string& key, bool value) { set(key, value); }
void Store::setInt(const std::string& key, int32_t value) { set(key, value); }
void Store::setString(const std::string& key, const std::string& value) { set(key, value); }

void Store::set(const std::string& key, Value value) {
    static const char* const kTypes[] = {"bool", "int", "string"};
    Trace::Json json;
    std::visit([&json](const auto& v) { json = v; }, value);
    trace_.event("set", {{"key", key}, {"type", kTypes[value.index()]}, {"value", json}});
    values_[key] = std::move(value);
    dirty_ = true;
}

bool Store::flush() {
    if (!dirty_) return true;
    // A failed write is retried at the next change, not every tick.
    dirty_ = false;
    if (file_.empty()) return true;
    std::string error = replaceFile(file_, serialize(values_));
    if (error.empty()) return true;
    log_.debug("Store", error);
    return false;
}

}  // namespace eng
