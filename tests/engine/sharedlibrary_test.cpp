// Libraries opened when first needed: what cannot be loaded is named, and the first answer is kept.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/SharedLibrary.h"

namespace {

constexpr const char* kAbsent = "libpuppy-no-such-library.so.1";

struct MathTable {
    double (*cos)(double) = nullptr;
    double (*missing)(double) = nullptr;
};

TEST(SharedLibraryTest, NamesTheLibraryOrFunctionThatIsNotThere) {
    eng::SharedLibrary absent;
    eng::Result<void> opened = absent.open(kAbsent);
    // Searching from position 0 backwards can only match at the very start, so a result of 0 means
    // the message begins with this prefix. The reason after the colon is left unchecked.
    EXPECT_EQ(opened.error().rfind(std::string("cannot load ") + kAbsent + ": ", 0), 0u) << opened.error();

    eng::SharedLibrary math;
    ASSERT_TRUE(math.open("libm.so.6"));
    MathTable table;
    eng::Result<void> cos = math.find("cos", &table.cos);
    ASSERT_TRUE(cos) << cos.error();
    EXPECT_DOUBLE_EQ(table.cos(0), 1.0);
    // Made non-null first, so that the null seen below proves a failed find clears the pointer
    // instead of leaving the old one.
    table.missing = table.cos;
    EXPECT_EQ(math.find("puppy_no_such_function", &table.missing).error(), "no puppy_no_such_function in the library");
    EXPECT_EQ(table.missing, nullptr);
}

// Each lambda is its own instantiation of loadOnce, so each case below loads afresh.
TEST(SharedLibraryTest, LoadsOnceAndGivesEveryCallTheFirstAnswer) {
    // Static, because the lambda captures nothing and could not reach a plain local.
    static int fills = 0;
    auto fill = [](eng::SharedLibrary& library, MathTable& table) {
        ++fills;
        return library.find("cos", &table.cos);
    };
    const eng::Result<const MathTable*>& first = eng::loadOnce<MathTable>("libm.so.6", fill);
    const eng::Result<const MathTable*>& again = eng::loadOnce<MathTable>("libm.so.6", fill);
    ASSERT_TRUE(first) << first.error();
    // Equal addresses show that both calls refer to one kept result, not to two equal copies.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(fills, 1);
    EXPECT_DOUBLE_EQ((*first)->cos(0), 1.0);

    // The first lookup succeeds and the second fails, so the error returned is that of the missing
    // function.
    auto incomplete = [](eng::SharedLibrary& library, MathTable& table) {
        eng::Result<void> found = library.find("cos", &table.cos);
        if (found) found = library.find("puppy_no_such_function", &table.missing);
        return found;
    };
    const eng::Result<const MathTable*>& partly = eng::loadOnce<MathTable>("libm.so.6", incomplete);
    EXPECT_EQ(partly.error(), "no puppy_no_such_function in the library");
    // A half-filled table is not handed out, even though cos was found.
    EXPECT_EQ(*partly, nullptr);

    auto never = [](eng::SharedLibrary&, MathTable&) {
        ADD_FAILURE() << "a library that cannot be opened has nothing to look up";
        return eng::Result<void>::success();
    };
    // The second pass asks the same instantiation again, so a failure has to hold for later calls
    // too.
    for (int call = 0; call < 2; ++call) {
        const eng::Result<const MathTable*>& absent = eng::loadOnce<MathTable>(kAbsent, never);
        EXPECT_FALSE(absent);
        EXPECT_NE(absent.error().find(kAbsent), std::string::npos) << absent.error();
    }
}

}  // namespace
