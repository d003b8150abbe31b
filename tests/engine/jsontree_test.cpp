/*
 * Checks a strict JSON reader from the text it is given to the values a caller sees. Each test
 * hands text to JsonTree::read, which yields either a tree or an error message, and then walks
 * from root() through JsonValue handles by index or by name. The accepting tests pin down member
 * order, number ranges, unescaping and depth, and the refusing one pins down the wording of the
 * messages. The tests share no state, and each keeps its tree for as long as it uses values from
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/JsonTree.h"

using eng::JsonTree;
using eng::JsonValue;

namespace {

TEST(JsonTreeTest, ReadsNestedValuesAndFindsMembersByName) {
    // The first three bytes are a UTF-8 byte order mark, which the reader must skip along with the
    // white space around the value.
    const std::string text = "\xEF\xBB\xBF { \"a\": [1, -2, 3.5, true, null, \"x\"], \"b\": {}, \"a\": {\"c\": false} } \n";
    auto tree = JsonTree::read(text);
    ASSERT_TRUE(tree) << tree.error();
    const JsonValue root = tree->root();
    ASSERT_TRUE(root.isObject());
    // Both members named "a" are kept and counted, in the order of the text.
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root.key(0), "a");
    EXPECT_EQ(root.key(2), "a");
    // A name given twice means its last value, as general JSON libraries read it.
    ASSERT_TRUE(root.find("a"));
    EXPECT_TRUE(root.find("a")->isObject());
    EXPECT_FALSE(root.find("a")->find("c")->boolean());
    EXPECT_FALSE(root.find("z"));
    EXPECT_EQ(root.find("b")->size(), 0u);
    // This is the first "a", the array. Since find("a") gives the last one, only the index reaches
    // it.
    const JsonValue array = root[0];
    ASSERT_TRUE(array.isArray());
    ASSERT_EQ(array.size(), 6u);
    EXPECT_EQ(array[1].integer(), -2);
    EXPECT_EQ(array[2].toFloat(), 3.5f);
    EXPECT_TRUE(array[3].isBoolean() && array[3].boolean());
    EXPECT_TRUE(array[4].isNull());
    EXPECT_EQ(array[5].string(), "x");
    EXPECT_FALSE(array.find("x")) << "an array has no members";
}

TEST(JsonTreeTest, NumbersAreIntegersOnlyWhenWholeAndWithin64Bits) {
    struct Case {
        const char* text;
        bool integer;
        // Compared only when integer is true, so the 0 in the other rows is a filler.
        long long asInteger;
        float asFloat;
    };
    // A fraction or an exponent makes a number non-integer even if its value is whole, as in 5.0
    // and 1e2. The lowest 64-bit value is written as a subtraction because its digits alone do not
    // fit a long long. 1e-400 is too small for a double and becomes 0 without an error.
    const Case cases[] = {
        {"0", true, 0, 0},
        {"-0", true, 0, 0},
        {"255", true, 255, 255},
        {"-9223372036854775808", true, -9223372036854775807LL - 1, -9.223372e18f},
        // Past the signed range an integer wraps round, as a cast of the unsigned value does.
        {"18446744073709551615", true, -1, 1.8446744e19f},
        {"18446744073709551616", false, 0, 1.8446744e19f},
        {"-9223372036854775809", false, 0, -9.223372e18f},
        {"5.0", false, 0, 5},
        {"1e2", false, 0, 100},
        {"-2.5E-1", false, 0, -0.25f},
        {"1e-400", false, 0, 0},
        {"0.1", false, 0, 0.1f},
    };
    for (const Case& c : cases) {
        auto tree = JsonTree::read(c.text);
        ASSERT_TRUE(tree) << c.text << ": " << tree.error();
        const JsonValue v = tree->root();
        EXPECT_TRUE(v.isNumber()) << c.text;
        EXPECT_EQ(v.isInteger(), c.integer) << c.text;
        if (c.integer) {
            EXPECT_EQ(v.integer(), c.asInteger) << c.text;
        }
        // The float is checked for integers too, where it keeps the unwrapped value:
        // 18446744073709551615 reads as -1 through integer() but as about 1.8e19 here.
        EXPECT_FLOAT_EQ(v.toFloat(), c.asFloat) << c.text;
    }
}

TEST(JsonTreeTest, StringsAreUnescapedToUtf8) {
    struct Case {
        std::string text, value;
    };
    // The pair d83d, de00 is one character: 0x10000 + (0x3d << 10) + 0x200 = 0x1F600, four bytes
    // in UTF-8. The value with a NUL is built with its length of 4, because a plain literal would
    // stop at the NUL.
    const Case cases[] = {
        {R"("plain")", "plain"},
        {R"("a\"b\\c\/d\b\f\n\r\t")", "a\"b\\c/d\b\f\n\r\t"},
        {R"("caf\u00e9 \u20AC")", "caf\xC3\xA9 \xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("nul\u0000")", std::string("nul\0", 4)},
        {"\"caf\xC3\xA9 \xF0\x9F\x98\x80\"", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        auto tree = JsonTree::read(c.text);
        ASSERT_TRUE(tree) << c.text << ": " << tree.error();
        EXPECT_EQ(tree->root().string(), c.value) << c.text;
    }
}

TEST(JsonTreeTest, TextThatIsNotJsonIsAnErrorSayingWhere) {
    struct Case {
        std::string text;
        const char* expected;  // part of the message
    };
    // Lines and columns count from 1: in the second case the 2 stands after two spaces, "b" and a
    // space, so at column 7. 01 is a complete 0 followed by stray text, which is why its message
    // speaks of more after the value.
    const Case cases[] = {
        {"", "line 1, column 1: the text ends where a value should be"},
        {"{\n  \"a\": 1,\n  \"b\" 2}", "line 3, column 7: expected ':'"},
        {"[1, 2", "ends inside an array"},
        {"[1, 2,]", "expected a value"},
        {"{\"a\": 1,}", "expected a member's name"},
        {"{\"a\": 1", "ends inside an object"},
        {"[1] [2]", "more after the value"},
        {"tru", "expected a value"},
        {"01", "more after the value"},
        {"1.", "digit after '.'"},
        {".5", "expected a value"},
        {"+1", "expected a value"},
        {"1e+", "digit in the exponent"},
        {"1e400", "beyond the range of a double"},
        {"-1e400", "beyond the range of a double"},
        {"\"open", "ends inside a string"},
        {"\"tab\there\"", "control character"},
        {R"("\x")", "unknown escape"},
        {R"("\u12")", "four hex digits"},
        {R"("\udc00")", "low surrogate"},
        {R"("\ud83d")", "high surrogate"},
        {R"("\ud83d\u0041")", "high surrogate"},
        {"\"\xC0\x80\"", "not UTF-8"},          // an overlong NUL
        {"\"\xED\xA0\x80\"", "not UTF-8"},      // a surrogate written out
        {"\"\xF4\x90\x80\x80\"", "not UTF-8"},  // past U+10FFFF
        {"\"\xE2\x82\"", "not UTF-8"},          // cut short
        {"\"\xFF\"", "not UTF-8"},
    };
    for (const Case& c : cases) {
        auto tree = JsonTree::read(c.text);
        ASSERT_FALSE(tree) << c.text;
        EXPECT_NE(tree.error().find(c.expected), std::string::npos) << c.text << ": " << tree.error();
    }
}

// Reading keeps its own stack: nesting a million deep neither overflows the call stack nor fails.
TEST(JsonTreeTest, NestingAsDeepAsTheTextGoesIsRead) {
    // The text is two million bytes, with the innermost array empty.
    constexpr int kDepth = 1'000'000;
    const std::string text = std::string(kDepth, '[') + std::string(kDepth, ']');
    auto tree = JsonTree::read(text);
    ASSERT_TRUE(tree) << tree.error();
    JsonValue v = tree->root();
    // The root counts as level 1 and each step inwards adds one. The walk stops at the innermost
    // array, whose size is 0, so the count equals the number of opening brackets.
    int depth = 1;
    while (v.size() == 1) v = v[0], ++depth;
    EXPECT_EQ(depth, kDepth);
}

}  // namespace
