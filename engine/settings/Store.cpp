/*
 * Keeps typed settings in memory and saves them as an XML preferences file from a background
 * thread. open() loads a file into values_; get and set then work on that map, and set marks it
 * dirty. startFlush() turns a dirty map into text and hands it to the Writer, whose thread
 * replaces the file; flush() also waits for that write and tells whether saving failed. Keys and
 * strings pass through xmlSafe on the way in, so memory holds what the file can hold. A file that
 * cannot be loaded is moved aside, or else persists_ goes false and nothing is saved over it.
 */
#include "engine/settings/Store.h"

#include <charconv>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>
#include <pugixml.hpp>

#include "engine/base/Files.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

const char kDeclaration[] = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";
const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The whole text has to be one decimal number within int32_t: from_chars takes no leading space or
// plus sign and reports overflow, and the ptr test refuses a tail. "12" gives 12, while "", "12x"
// and "2147483648" give nothing.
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

// XML 1.0's Char production.
bool xmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The code point of the well-formed UTF-8 sequence at TEXT[AT] and its length, or a length of 0.
std::pair<char32_t, size_t> decodeUtf8(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return {0, 0};
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82 AC
    // starts as 2, becomes 0x82, then 0x20AC.
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // The least code point that needs each length, indexed by length. It refuses overlong forms
    // such as C0 80, which would decode to 0, below the 0x80 that two bytes start at.
    static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, length};
}

// The most bytes one byte of text takes in the file: markup characters and line ends are written as
// entities ("&amp;", "&quot;", "&#13;", ...).
size_t writtenBytes(std::string_view piece) {
    if (piece.size() != 1) return piece.size();
    // strchr also finds the string's own terminator, so the second test is what makes a NUL byte
    // count as 1. For shorter entities such as "&lt;", 6 is an upper bound.
    return std::strchr("&<>\"'\r\n\t", piece[0]) && piece[0] ? 6 : 1;
}

// TEXT as an XML 1.0 document can hold it, taking at most LIMIT bytes in the file, cut before a
// whole character.
std::string xmlSafe(std::string_view text, size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit));
    size_t written = 0;
    for (size_t at = 0; at < text.size();) {
        auto [c, length] = decodeUtf8(text, at);
        std::string_view piece = length ? text.substr(at, length) : std::string_view(kReplacement);
        // A malformed sequence uses up one byte and becomes U+FFFD, and decoding resumes at the
        // next byte. A well-formed character that XML forbids, such as 0x01, is dropped.
        at += length ? length : 1;
        if (length && !xmlChar(c)) continue;
        written += writtenBytes(piece);
        // Tested before appending, by size in the file: with a limit of 10, "&&" keeps one
        // ampersand, since the second would bring 6 to 12. Cleaning the result again changes
        // nothing, so a key read back from the file stays the same key.
        if (written > limit) break;
        out += piece;
    }
    return out;
}

// Keys that differ only in dropped characters or past the limit become one entry, so loading,
// writing and lookup must all go through here.
std::string safeKey(std::string_view key) { return xmlSafe(key, Store::kMaxKeyBytes); }

Store::Value safeValue(Store::Value value) {
    if (auto* s = std::get_if<std::string>(&value)) *s = xmlSafe(*s, Store::kMaxStringBytes);
    return value;
}

// Reads the entries of a preferences document into OUT. Returns an empty string, or what is wrong.
// Kinds this store does not use (long, float, set) are skipped.
std::string readEntries(const pugi::xml_document& doc, std::map<std::string, Store::Value>& out) {
    pugi::xml_node map = doc.document_element();
    // A null node has an empty name, so a document without a root element fails here too.
    if (std::strcmp(map.name(), "map") != 0) return "no <map> element";
    for (pugi::xml_node entry : map.children()) {
        if (entry.type() != pugi::node_element) continue;
        std::string kind = entry.name();
        pugi::xml_attribute name = entry.attribute("name");
        if (kind != "boolean" && kind != "int" && kind != "string") continue;
        // One bad entry fails the whole document. OUT may be partly filled by then, so a caller
        // must discard it on error, as Store::read does.
        if (!name) return "<" + kind + "> without a name";
        const std::string key = safeKey(name.value());
        if (kind == "string") {
            // A repeated key overwrites the earlier entry. An element without text gives "", so an
            // empty string loads as one.
            out[key] = safeValue(std::string(entry.child_value()));
            continue;
        }
        // A missing attribute reads as "", which both parsers refuse.
        const char* text = entry.attribute("value").value();
        if (kind == "boolean") {
            auto v = parseBool(text);
            if (!v) return "bad boolean for \"" + key + "\"";
            out[key] = *v;
        } else {
            auto v = parseInt(text);
            if (!v) return "bad int for \"" + key + "\"";
            out[key] = *v;
        }
    }
    return {};
}

// parse_ws_pcdata keeps a string made only of spaces, which pugixml would otherwise drop. It also
// yields text nodes between the entries, which readEntries passes over.
std::string parse(const std::string& bytes, std::map<std::string, Store::Value>& out) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    return parsed ? readEntries(doc, out) : parsed.description();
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
    // pugixml's own declaration is turned off because kDeclaration goes in front.
    doc.save(out, "    ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    // A raw carriage return in text would be read back as a line feed; the writer escapes it only in
    // attributes, and markup holds none.
    std::string text = kDeclaration;
    for (char c : out.str()) {
        if (c == '\r') text += "&#13;";
        else text += c;
    }
    return text;
}

// FILE, or FILE.1, FILE.2, ...: the first name nothing has.
std::string unusedName(const std::string& file) {
    std::error_code ec;
    std::string name = file;
    // symlink_status looks at the link itself, so a dangling link still counts as a taken name.
    for (int n = 1; fs::exists(fs::symlink_status(name, ec)); ++n) name = file + "." + std::to_string(n);
    return name;
}

}  // namespace

// Writes the latest hand-over on a thread of its own; earlier ones not yet started are skipped.
struct Store::Writer {
    explicit Writer(Replace write) : replace(std::move(write)) {
        thread = std::thread([this] { run(); });
    }
    // run() returns only when nothing is pending, so a job already handed over is still written
    // before the join ends.
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }

    void hand(std::string path, std::string data) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Replaces a job not yet begun. Each job carries the file's full contents, so skipping
            // an older one loses nothing.
            pending = Job{std::move(path), std::move(data)};
            ++handed;
        }
        wake.notify_all();
    }

    void waitUntilWritten() {
        std::unique_lock<std::mutex> lock(mutex);
        // A failed write counts as written too, so the wait ends either way.
        idle.wait(lock, [this] { return written == handed; });
    }

    std::vector<std::string> takeFailures() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(failures, {});
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || pending; });
            if (!pending) return;
            Job job = std::move(*pending);
            // A moved-from optional still holds a value; without the reset the loop would take the
            // emptied job again.
            pending.reset();
            // Covers skipped jobs: if hand-overs 2 and 3 arrive while 1 is being written, written
            // becomes 1, then the next round takes job 3 with upTo 3 and waiters wake at 3 == 3.
            const uint64_t upTo = handed;
            // Released during the write, so hand() does not wait for the disk.
            lock.unlock();
            Result<void> done = replace(job.path, job.data);
            lock.lock();
            if (!done) failures.push_back(done.error());
            written = upTo;
            idle.notify_all();
        }
    }

    struct Job {
        std::string path, data;
    };
    Replace replace;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::optional<Job> pending;
    uint64_t handed = 0, written = 0;
    std::vector<std::string> failures;
    bool stop = false;
    std::thread thread;
};

Store::Store(Trace& trace, Log& log)
    : Store(trace, log, [](const std::string& path, std::string_view data) { return replaceFile(path, data); }) {}

// The function given here runs on the writer's thread, not the caller's.
Store::Store(Trace& trace, Log& log, Replace replace) : trace_(trace), log_(log), replace_(std::move(replace)) {}

Store::~Store() = default;

void Store::open(const std::string& file) {
    // Must come before file_ changes, so that unsaved changes go to the old file.
    if (writer_) flush();
    // Started now, before the app's first transfer may begin loading a library on another thread: a
    // thread start waits for the dynamic loader meanwhile, and the first tick would wait with it.
    else writer_ = std::make_unique<Writer>(replace_);
    file_ = file;
    persists_ = true;
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    // Only a file known to be missing counts as a fresh start; if the check itself failed, go on
    // to the read.
    if (!fs::exists(file, ec) && !ec) return;

    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) > kMaxFileBytes)
        return moveAside("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    Result<std::string> bytes = readFile(file);
    if (!bytes) {
        // Otherwise the next save would replace a file that may still hold good settings.
        persists_ = false;
        log_.debug("Store", "settings file " + file + " cannot be read (" + bytes.error() +
                                "); left as it is; starting from defaults, and this run saves no settings");
        return;
    }
    auto entries = read(*bytes);
    if (!entries) return moveAside(entries.error());
    values_ = std::move(*entries);
}

Result<std::map<std::string, Store::Value>> Store::read(const std::string& bytes) {
    using R = Result<std::map<std::string, Value>>;
    std::map<std::string, Value> entries;
    std::string why = parse(bytes, entries);
    if (why.empty()) return R::success(std::move(entries));
    return R::failure(std::move(why));
}

void Store::moveAside(const std::string& problem) {
    std::string aside = unusedName(file_ + ".broken");
    std::error_code ec;
    fs::rename(file_, aside, ec);
    // The unreadable file still has its name, so saving would overwrite it. After a successful
    // rename, saving stays on and makes a new file.
    if (ec) persists_ = false;
    log_.debug("Store", "settings file " + file_ + " is unreadable (" + problem + "); " +
                            (ec ? "could not move it aside (" + ec.message() + "), so this run saves no settings"
                                : "kept as " + aside) +
                            "; starting from defaults");
}

template <typename T>
T Store::get(const std::string& key, T def) const {
    // Looked up under the key as a write keeps it, so every key reads back what was written to it.
    auto it = values_.find(safeKey(key));
    if (it == values_.end()) return def;
    // No conversion between kinds: an int asked for as a bool gives the default.
    auto* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}

bool Store::getBool(const std::string& key, bool def) const { return get(key, def); }
int32_t Store::getInt(const std::string& key, int32_t def) const { return get(key, def); }
std::string Store::getString(const std::string& key, const std::string& def) const { return get(key, def); }

void Store::setBool(const std::string& key, bool value) { set(key, value); }
void Store::setInt(const std::string& key, int32_t value) { set(key, value); }
void Store::setString(const std::string& key, const std::string& value) { set(key, value); }

void Store::set(const std::string& key, Value value) {
    // In the order of Value's alternatives, since value.index() picks the name.
    static const char* const kTypes[] = {"bool", "int", "string"};
    const std::string kept = safeKey(key);
    value = safeValue(std::move(value));
    Trace::Json json;
    std::visit([&json](const auto& v) { json = v; }, value);
    // Traces the cleaned key and value, and must precede the move below.
    trace_.event("set", {{"key", kept}, {"type", kTypes[value.index()]}, {"value", json}});
    values_[kept] = std::move(value);
    dirty_ = true;
}

bool Store::reportFailures() {
    if (!writer_) return false;
    auto failures = writer_->takeFailures();
    for (const std::string& error : failures) log_.debug("Store", error);
    return !failures.empty();
}

void Store::startFlush() {
    // reportFailures() goes first so that it runs even when a failure is already noted; flush()
    // clears the note.
    failedSinceFlush_ = reportFailures() || failedSinceFlush_;
    if (!dirty_) return;
    dirty_ = false;
    if (file_.empty() || !persists_) return;
    // Serialized on the caller's thread, so the writer never reads values_.
    std::string data = serialize(values_);
    // A file the next start would set aside is not written: the last one that can be read stays.
    if (data.size() > kMaxFileBytes) {
        log_.debug("Store", "settings not saved to " + file_ + ": " + std::to_string(data.size()) +
                                " bytes, more than the " + std::to_string(kMaxFileBytes) + " a start reads");
        failedSinceFlush_ = true;
        return;
    }
    // writer_ exists here: file_ is set only in open(), after the writer is made.
    writer_->hand(file_, std::move(data));
}

bool Store::flush() {
    startFlush();
    if (writer_) writer_->waitUntilWritten();
    // Asked after the wait, so this flush's own write is included, along with failures
    // startFlush() noted since the last flush.
    bool ok = !reportFailures() && !failedSinceFlush_;
    failedSinceFlush_ = false;
    return ok;
}

}  // namespace eng
