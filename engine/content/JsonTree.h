#pragma once
// A JSON text (RFC 8259, UTF-8) read into one flat block: every value in one array, the members of
// objects and the elements of arrays in another, strings as views of the text unless they hold
// escapes. Reading keeps its own stack instead of recursing, so nesting however deep costs no call
// stack, and dropping the tree frees three blocks. Content files are read through it: a general JSON
// library spends most of a scene's creation building maps of strings the reader looks at once.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace eng {

class JsonTree;

// One value of a tree, valid while the tree is.
class JsonValue {
public:
    bool isNull() const { return kind() == Kind::null; }
    bool isBoolean() const { return kind() == Kind::boolean; }
    // A whole number written without a fraction or an exponent, that fits 64 bits.
    bool isInteger() const { return kind() == Kind::integer || kind() == Kind::unsignedInteger; }
    bool isNumber() const { return isInteger() || kind() == Kind::real; }
    bool isString() const { return kind() == Kind::string; }
    bool isArray() const { return kind() == Kind::array; }
    bool isObject() const { return kind() == Kind::object; }

    bool boolean() const;
    // An integer as a signed 64-bit number (one above the signed range wraps round, as a cast does).
    long long integer() const;
    // Any number, to the nearest float.
    float toFloat() const;
    std::string_view string() const;

    // Elements of an array, members of an object.
    size_t size() const;
    // The I-th element of an array, or the value of an object's I-th member.
    JsonValue operator[](size_t i) const;
    // An object's I-th member's name, in the order of the text.
    std::string_view key(size_t i) const;
    // The value of the member named KEY (the last one, when the text names it twice), or nothing.
    std::optional<JsonValue> find(std::string_view key) const;

private:
    friend class JsonTree;
    friend class JsonReader;
    enum class Kind : uint8_t { null, boolean, integer, unsignedInteger, real, string, array, object };
    JsonValue(const JsonTree* tree, uint32_t at) : tree_(tree), at_(at) {}
    Kind kind() const;

    const JsonTree* tree_;
    uint32_t at_;
};

class JsonTree {
public:
    // TEXT must outlive the tree. The error says where the text stops being JSON ("line 3, column 7:
    // ...").
    static Result<JsonTree> read(std::string_view text);
    JsonValue root() const { return {this, 0}; }

private:
    friend class JsonValue;
    friend class JsonReader;
    struct Slot {
        JsonValue::Kind kind = JsonValue::Kind::null;
        bool flag = false;
        uint32_t first = 0, count = 0;  // arrays and objects: their items
        union {
            long long integer;
            unsigned long long unsignedInteger;
            double real;
        };
        std::string_view text;  // strings
        Slot() : integer(0) {}
    };
    struct Item {
        std::string_view key;  // empty in arrays
        uint32_t value;
    };
    std::vector<Slot> slots_;
    std::vector<Item> items_;
    std::deque<std::string> unescaped_;  // strings that held escapes; a deque never moves them
};

}  // namespace eng
