/*
 * Reads JSON text into the flat arrays of a JsonTree and answers questions about the values in
 * them. JsonReader walks the text once: each value gets a slot when it begins, and a container's
 * items are gathered on pending_ until it closes, when they move to items_ in one run. A JsonValue
 * is just a tree pointer and a slot index, so its methods look the slot up on every call. Strings
 * are views into the caller's text or into the tree's unescaped_, so both must outlive them. The
 * first error stops the reading and is returned with its line and column.
 */
#include "engine/content/JsonTree.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng {

JsonValue::Kind JsonValue::kind() const { return tree_->slots_[at_].kind; }

// False for every value but a literal true, since readWord alone sets the flag.
bool JsonValue::boolean() const { return tree_->slots_[at_].flag; }

// Ask isInteger first. Numbers without a minus sign are held unsigned, even small ones, so 5 takes
// the cast; 18446744073709551615 comes out as -1.
long long JsonValue::integer() const {
    const JsonTree::Slot& s = tree_->slots_[at_];
    return s.kind == Kind::unsignedInteger ? static_cast<long long>(s.unsignedInteger) : s.integer;
}

// Gives 0 for a value that is not a number.
float JsonValue::toFloat() const {
    const JsonTree::Slot& s = tree_->slots_[at_];
    switch (s.kind) {
    case Kind::integer: return static_cast<float>(s.integer);
    case Kind::unsignedInteger: return static_cast<float>(s.unsignedInteger);
    case Kind::real: return static_cast<float>(s.real);
    default: return 0;
    }
}

// Empty for a value that is not a string, so isString must tell that apart from "".
std::string_view JsonValue::string() const { return tree_->slots_[at_].text; }

size_t JsonValue::size() const { return tree_->slots_[at_].count; }

JsonValue JsonValue::operator[](size_t i) const {
    return {tree_, tree_->items_[tree_->slots_[at_].first + i].value};
}

std::string_view JsonValue::key(size_t i) const { return tree_->items_[tree_->slots_[at_].first + i].key; }

std::optional<JsonValue> JsonValue::find(std::string_view key) const {
    const JsonTree::Slot& s = tree_->slots_[at_];
    if (s.kind != Kind::object) return std::nullopt;
    // Searches from the end so that the last of two equal names wins: {"a":1,"a":2} gives 2. The
    // search is linear, and an empty object skips the loop.
    for (uint32_t i = s.count; i-- > 0;) {
        const JsonTree::Item& item = tree_->items_[s.first + i];
        if (item.key == key) return JsonValue(tree_, item.value);
    }
    return std::nullopt;
}

// Reads one text into a tree. Containers being read wait on a stack with their items so far; each is
// laid down in the tree's item array once it closes, so its items lie side by side.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()) {}

    Result<JsonTree> run() {
        // A byte-order mark is no part of the text.
        if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
        // A first guess of one value per eight bytes, to save regrowing: 800 bytes reserve 101
        // entries. Denser text only makes the arrays grow.
        tree_.slots_.reserve(size_t(end_ - p_) / 8 + 1);
        tree_.items_.reserve(size_t(end_ - p_) / 8 + 1);
        if (!readAll()) return Result<JsonTree>::failure(error_);
        // The tree is handed over by move because views of unescaped strings point into its deque;
        // in a copy they would still point at the old one.
        return Result<JsonTree>::success(std::move(tree_));
    }

private:
    using Kind = JsonValue::Kind;
    // A container whose closing bracket has not been read yet. It names its slot by index, as
    // slots_ may move its elements when it grows.
    struct Open {
        uint32_t slot;
        size_t firstPending;  // where its items start on pending_
        bool hasItems = false;
    };

    // Values open containers and return; this loop reads their items, so nothing recurses.
    bool readAll() {
        if (!readValue()) return false;
        for (;;) {
            skipSpace();
            // With no container open the root value is complete, and only white space may follow
            // it.
            if (open_.empty()) {
                if (p_ != end_) return fail("more after the value");
                return true;
            }
            Open& open = open_.back();
            const bool object = tree_.slots_[open.slot].kind == Kind::object;
            if (p_ == end_) return fail(object ? "the text ends inside an object" : "the text ends inside an array");
            if (*p_ == (object ? '}' : ']')) {
                ++p_;
                close();
                continue;
            }
            if (open.hasItems) {
                if (*p_ != ',') return fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
                ++p_;
            }
            // Set before readItem, which may push onto open_ and leave this reference dangling.
            open.hasItems = true;
            // After a comma an item must follow, so "[1,]" fails here: the bracket is read as the
            // start of a value.
            if (!readItem(object)) return false;
        }
    }

    // An element of an array, or a member of an object: its key, a colon and its value.
    bool readItem(bool object) {
        std::string_view key;
        skipSpace();
        if (object) {
            if (p_ == end_ || *p_ != '"') return fail("expected a member's name in quotes");
            ++p_;
            if (!readString(&key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return fail("expected ':'");
            ++p_;
        }
        // The item goes on pending_ before its value is read. The value takes the next slot, so
        // its index is already known, and a container records pending_.size() as its own start,
        // which must lie past this item.
        pending_.push_back({key, uint32_t(tree_.slots_.size())});
        return readValue();
    }

    // A value; a container is only opened.
    bool readValue() {
        skipSpace();
        if (p_ == end_) return fail("the text ends where a value should be");
        // The root is read first and so gets slot 0, where JsonTree::root looks for it.
        tree_.slots_.emplace_back();
        const uint32_t at = uint32_t(tree_.slots_.size() - 1);
        switch (*p_) {
        case '{':
        case '[': {
            const bool object = *p_ == '{';
            ++p_;
            tree_.slots_[at].kind = object ? Kind::object : Kind::array;
            open_.push_back({at, pending_.size()});
            return true;
        }
        case '"': {
            ++p_;
            std::string_view text;
            if (!readString(&text)) return false;
            tree_.slots_[at].kind = Kind::string;
            tree_.slots_[at].text = text;
            return true;
        }
        case 't': return readWord("true", at, Kind::boolean, true);
        case 'f': return readWord("false", at, Kind::boolean, false);
        case 'n': return readWord("null", at, Kind::null, false);
        default: return readNumber(at);
        }
    }

    // Moves the innermost container's items from the end of pending_ to items_. For [1,[2,3]] the
    // slots are 0 for the outer array, 1 for 1, 2 for the inner array, 3 and 4 for its elements.
    // The inner array closes first and lays down 3, 4 (first 0, count 2); the outer one then adds
    // 1, 2 (first 2, count 2).
    void close() {
        const Open open = open_.back();
        open_.pop_back();
        JsonTree::Slot& slot = tree_.slots_[open.slot];
        slot.first = uint32_t(tree_.items_.size());
        slot.count = uint32_t(pending_.size() - open.firstPending);
        tree_.items_.insert(tree_.items_.end(), pending_.begin() + long(open.firstPending), pending_.end());
        pending_.resize(open.firstPending);
    }

    bool readWord(std::string_view word, uint32_t at, Kind kind, bool flag) {
        if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return fail("expected a value");
        p_ += word.size();
        tree_.slots_[at].kind = kind;
        tree_.slots_[at].flag = flag;
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; whole numbers that fit 64 bits are integers, the
    // rest doubles (a double beyond range is an error).
    bool readNumber(uint32_t at) {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        // Any character that starts no other kind of value also ends up here, hence the general
        // message.
        if (p_ == end_ || !digit(*p_)) return fail("expected a value");
        // A leading zero stands alone: in "01" the 1 is left over, and the caller refuses it.
        if (*p_ == '0')
            ++p_;
        else
            while (p_ != end_ && digit(*p_)) ++p_;
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || !digit(*p_)) return fail("expected a digit after '.'");
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return fail("expected a digit in the exponent");
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        JsonTree::Slot& slot = tree_.slots_[at];
        // Only the spelling decides: 1.0 and 1e2 become doubles. An integer too large for its
        // type, such as 18446744073709551616, falls through to a double as well.
        if (whole) {
            if (*start == '-') {
                if (std::from_chars(start, p_, slot.integer).ec == std::errc()) {
                    slot.kind = Kind::integer;
                    return true;
                }
            } else if (std::from_chars(start, p_, slot.unsignedInteger).ec == std::errc()) {
                slot.kind = Kind::unsignedInteger;
                return true;
            }
        }
        // Out of range, from_chars leaves the value alone: strtod says whether it overflowed or only
        // lost precision below the smallest double.
        double value = 0;
        // strtod needs a terminated string, which the text is not, hence the copy. 1e400 gives
        // infinity and is refused below; 1e-400 gives a tiny value or zero and is kept.
        if (std::from_chars(start, p_, value).ec != std::errc()) value = std::strtod(std::string(start, p_).c_str(), nullptr);
        if (!std::isfinite(value)) {
            // Steps back so that the error points at the number's first character.
            p_ = start;
            return fail("a number beyond the range of a double");
        }
        slot.kind = Kind::real;
        slot.real = value;
        return true;
    }

    // After the opening quote: the string up to its closing quote, a view of the text unless it holds
    // escapes.
    bool readString(std::string_view* out) {
        const char* start = p_;
        // Null until the first escape; then the string's own copy in the tree, which later
        // additions to the deque do not move.
        std::string* own = nullptr;
        for (;;) {
            const char* run = p_;
            while (p_ != end_ && uint8_t(*p_) >= 0x20 && uint8_t(*p_) < 0x80 && *p_ != '"' && *p_ != '\\') ++p_;
            if (own) own->append(run, p_);
            if (p_ == end_) return fail("the text ends inside a string");
            const uint8_t c = uint8_t(*p_);
            if (c == '"') {
                ++p_;
                *out = own ? std::string_view(*own) : std::string_view(start, size_t(p_ - 1 - start));
                return true;
            }
            if (c < 0x20) return fail("a control character inside a string");
            if (c == '\\') {
                // The copy begins with all that came before the first backslash; from then on each
                // plain run and each multi-byte sequence is appended as it is read.
                if (!own) own = &tree_.unescaped_.emplace_back(start, p_);
                if (!readEscape(*own)) return false;
                continue;
            }
            const char* sequence = p_;
            if (!skipUtf8()) return fail("a string that is not UTF-8");
            if (own) own->append(sequence, p_);
        }
    }

    // One multi-byte UTF-8 sequence, well formed (no overlong forms, surrogates or values past U+10FFFF).
    bool skipUtf8() {
        const uint8_t c = uint8_t(*p_);
        int more = 0;
        // Only the second byte has narrower limits, set by the first. E0 80 80 would spell zero in
        // three bytes, so E0 needs A0 or more; ED A0 80 would be the surrogate D800, so ED stops
        // at 9F.
        uint8_t low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The lead byte counts too: a sequence with two more bytes needs at least three left.
        if (end_ - p_ <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const uint8_t b = uint8_t(p_[i]);
            if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return false;
        }
        p_ += 1 + more;
        return true;
    }

    // Reads four hex digits of either case: 00e9 gives 233. Setting bit 0x20 turns a capital into
    // its small letter, and 16 marks a character that is no digit.
    bool readHex4(unsigned* value) {
        if (end_ - p_ < 4) return fail("expected four hex digits after \\u");
        *value = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            const char c = *p_;
            const unsigned d = digit(c) ? unsigned(c - '0') : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? unsigned((c | 0x20) - 'a' + 10) : 16;
            if (d == 16) return fail("expected four hex digits after \\u");
            *value = *value * 16 + d;
        }
        return true;
    }

    // Called with p_ on the backslash; appends the character it stands for to OUT as UTF-8 and
    // leaves p_ after the escape.
    bool readEscape(std::string& out) {
        ++p_;
        if (p_ == end_) return fail("the text ends inside a string");
        const char c = *p_++;
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        // Steps back onto the unknown letter so that the error points at it.
        default: --p_; return fail("an unknown escape in a string");
        }
        unsigned code = 0;
        if (!readHex4(&code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return fail("a low surrogate without its high one");
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("a high surrogate without its low one");
            p_ += 2;
            if (!readHex4(&low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("a high surrogate without its low one");
            // Each half carries ten bits. For D83D DE00: 0x3D << 10 is 0xF400, the low half adds
            // 0x200, and with 0x10000 that makes U+1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        // The length follows the size of the code: E9 takes two bytes, C3 (C0 | 3) and A9 (80 |
        // 29).
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | code >> 6);
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | code >> 12);
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | code >> 18);
            out += char(0x80 | (code >> 12 & 0x3F));
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
        return true;
    }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Counts lines only now, by going over the text again, so that reading need not keep track.
    // Columns count bytes from 1. It returns false so that a caller can fail and return in one
    // statement.
    bool fail(const char* what) {
        int line = 1, column = 1;
        for (const char* c = begin_; c < p_; ++c) {
            if (*c == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }

    const char* p_;
    const char* begin_;
    const char* end_;
    JsonTree tree_;
    std::vector<Open> open_;
    // Items of all open containers, outermost first; each container owns the stretch from its
    // firstPending to that of the next one.
    std::vector<JsonTree::Item> pending_;
    std::string error_;
};

Result<JsonTree> JsonTree::read(std::string_view text) { return JsonReader(text).run(); }

}  // namespace eng
