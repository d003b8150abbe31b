/*
 * Exercises a settings store that keeps typed values in memory and saves them as XML in the layout
 * of Android shared preferences. The usual path is to open a store on a file, set values, flush,
 * and open a second store on the same file to see what reached the disk. The stores share the
 * fixture's trace and log, so log lines come back through the recorder, and counting those tagged
 * "Store" tells whether a file was accepted. Later cases cover broken, unreadable and oversized
 * files, the cleaning and cutting of text, and writing on another thread.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Files.h"
#include "engine/settings/Store.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;
using eng::Store;
using eng::test::TraceRecorder;

namespace {

// A store on a settings file in a fresh folder, with its trace recorded.
class StoreTest : public ::testing::Test {
protected:
    // The process id and a running count name the folder, as in puppy-store-4242-0 and then
    // puppy-store-4242-1, so tests do not share files even when several processes run at once.
    // Clearing it first removes what an earlier process with the same id may have left.
    StoreTest() {
        static int count = 0;
        folder = fs::temp_directory_path() /
                 ("puppy-store-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = (folder / "settings.xml").string();
        recorder.attach(trace);
    }
    // The error_code form reports a failed removal without throwing, since an exception leaving a
    // destructor would end the whole test run.
    ~StoreTest() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete before the caller goes on.
    void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // An unreadable file gives a text that shows up plainly in a failed comparison.
    std::string read(const std::string& path) { return eng::readFile(path).value_or("<missing>"); }
    size_t logLines(const std::string& tag) {
        size_t n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of log events with this tag.
        for (auto& e : recorder.of("log")) n += e["tag"] == tag;
        return n;
    }

    fs::path folder;
    std::string file;
    // Members are built in this order and destroyed in reverse, so the trace and the log exist
    // before the store made from them and outlast it.
    eng::Trace trace;
    eng::Log log{trace};
    TraceRecorder recorder;
    Store store{trace, log};
};

// Holds escaped markup, which has to come back as plain characters, and a long whose value does
// not fit in 32 bits.
const char kAndroidFile[] = R"(<?xml version='1.0' encoding='utf-8' standalone='yes' ?>
<map>
    <boolean name="soundState" value="false" />
    <long name="installTime" value="1700000000000" />
    <int name="load" value="-7" />
    <string name="rulesloadMoreAppResponce">&lt;xml a=&quot;1&quot;&gt; &amp; more</string>
    <string name="empty"></string>
</map>
)";

TEST_F(StoreTest, ReadsNameTheirDefaultUntilWritten) {
    store.open(file);
    EXPECT_FALSE(store.getBool("soundState"));
    // The same key gave false a line earlier, so reading with a default must not store that
    // default.
    EXPECT_TRUE(store.getBool("soundState", true));
    EXPECT_EQ(store.getInt("load"), 0);
    EXPECT_EQ(store.getInt("load", 5), 5);
    EXPECT_EQ(store.getString("name"), "");
    EXPECT_EQ(store.getString("name", "NULL"), "NULL");

    // The defaults passed below differ from these values, so a getter that ignored the write would
    // be caught.
    store.setBool("soundState", false);
    store.setInt("load", 1);
    store.setString("name", "Rex");
    EXPECT_FALSE(store.getBool("soundState", true));
    EXPECT_EQ(store.getInt("load", 5), 1);
    EXPECT_EQ(store.getString("name", "NULL"), "Rex");
}

// Nothing is converted between types, not even the text "true" to a bool. No file is opened here,
// so setting and getting work in memory alone.
TEST_F(StoreTest, AKeyReadWithAnotherTypeGivesTheDefault) {
    store.setBool("b", true);
    store.setInt("i", 3);
    store.setString("s", "true");
    EXPECT_EQ(store.getInt("b", 9), 9);
    EXPECT_EQ(store.getString("b", "d"), "d");
    EXPECT_FALSE(store.getBool("i", false));
    EXPECT_EQ(store.getString("i", "d"), "d");
    EXPECT_FALSE(store.getBool("s", false));
    EXPECT_EQ(store.getInt("s", 9), 9);
    // A write with a new type replaces the old value.
    store.setInt("b", 4);
    EXPECT_EQ(store.getInt("b"), 4);
    EXPECT_TRUE(store.getBool("b", true));
}

TEST_F(StoreTest, EveryWriteIsTracedAndMarksTheStoreDirty) {
    store.open(file);
    EXPECT_FALSE(store.dirty());
    store.setBool("touchState", true);
    EXPECT_TRUE(store.dirty());
    // Setting an unchanged value still counts as a write, so four calls give four events.
    store.setBool("touchState", true);
    store.setInt("load", 1);
    store.setString("exitImagePath", "NULL");
    auto sets = recorder.of("set");
    // Stops the test on a wrong count, because the lines below index into all four events.
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0]["key"], "touchState");
    EXPECT_EQ(sets[0]["type"], "bool");
    EXPECT_EQ(sets[0]["value"], true);
    EXPECT_EQ(sets[1]["key"], "touchState");
    EXPECT_EQ(sets[2]["type"], "int");
    EXPECT_EQ(sets[2]["value"], 1);
    EXPECT_EQ(sets[3]["type"], "string");
    EXPECT_EQ(sets[3]["value"], "NULL");
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
}

TEST_F(StoreTest, ValuesPersistIntoTheNextStore) {
    // Has outer spaces, a line end, a tab, two-byte characters and markup. The literal &amp; must
    // come back as those five characters, not as a single &, so escaping has to be undone exactly
    // once.
    const std::string awkward = "  <a href=\"x\">&amp;</a>\n\ttabs, \xC3\xA9t\xC3\xA9 & 'quotes'  ";
    store.open(file);
    store.setBool("on", true);
    store.setBool("off", false);
    store.setInt("min", INT32_MIN);
    store.setInt("max", INT32_MAX);
    store.setString("awkward", awkward);
    store.setString("blank", "   ");
    store.setString("empty", "");
    store.setString("key with \"quotes\" & <marks>", "v");
    ASSERT_TRUE(store.flush());

    // A separate store has none of the first one's values in memory, so what it returns came from
    // the file.
    Store next(trace, log);
    next.open(file);
    EXPECT_TRUE(next.getBool("on"));
    EXPECT_FALSE(next.getBool("off", true));
    EXPECT_EQ(next.getInt("min"), INT32_MIN);
    EXPECT_EQ(next.getInt("max"), INT32_MAX);
    EXPECT_EQ(next.getString("awkward"), awkward);
    // The default "d" tells a stored blank or empty string apart from a missing one.
    EXPECT_EQ(next.getString("blank", "d"), "   ");
    EXPECT_EQ(next.getString("empty", "d"), "");
    EXPECT_EQ(next.getString("key with \"quotes\" & <marks>"), "v");
    EXPECT_EQ(logLines("Store"), 0u);
}

TEST_F(StoreTest, WritesTheSharedPreferencesLayout) {
    store.open(file);
    store.setBool("soundState", true);
    store.setInt("load", 5);
    store.setString("name", "text");
    ASSERT_TRUE(store.flush());
    std::string text = read(file);
    EXPECT_EQ(text.rfind("<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n", 0), 0u) << text;
    // Entries are searched for one by one, so their order in the file does not matter.
    EXPECT_NE(text.find("<boolean name=\"soundState\" value=\"true\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<int name=\"load\" value=\"5\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<string name=\"name\">text</string>"), std::string::npos) << text;
}

TEST_F(StoreTest, ReadsAFileWrittenByTheJavaSide) {
    write(file, kAndroidFile);
    store.open(file);
    EXPECT_FALSE(store.getBool("soundState", true));
    EXPECT_EQ(store.getInt("load"), -7);
    EXPECT_EQ(store.getString("rulesloadMoreAppResponce"), "<xml a=\"1\"> & more");
    EXPECT_EQ(store.getString("empty", "d"), "");
    // The long entry is accepted without a log line, but it is not an int, so the caller's default
    // comes back.
    EXPECT_EQ(store.getInt("installTime", 2), 2);
    EXPECT_EQ(logLines("Store"), 0u);
}

TEST_F(StoreTest, FlushReplacesTheFileAndLeavesNoTemporary) {
    store.open(file);
    store.setInt("n", 1);
    ASSERT_TRUE(store.flush());
    store.setInt("n", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    std::vector<std::string> names;
    // Listing the whole folder also catches leftovers under names other than .tmp.
    for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.xml"});
    Store next(trace, log);
    next.open(file);
    EXPECT_EQ(next.getInt("n"), 2);
}

TEST_F(StoreTest, AFailedWriteIsLoggedOnceAndReported) {
    // The parent folder does not exist, so the write has to fail.
    store.open((folder / "no-such-folder" / "settings.xml").string());
    store.setBool("a", true);
    // Only the flush that tried the write reports the failure. The next one does not try again,
    // which keeps the log at one line, and the value stays readable in memory.
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.flush());  // nothing new to write
    EXPECT_EQ(logLines("Store"), 1u);
    EXPECT_TRUE(store.getBool("a"));
}

struct BadFile {
    const char* what;
    std::string text;
};
// Test lists name the case, not its bytes.
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.what; }

// The cut loses at least the closing map tag but leaves the soundState entry whole, so the test
// can see whether entries read before the error are dropped.
std::string truncated() {
    std::string full = kAndroidFile;
    return full.substr(0, full.size() / 2);
}

// WithParamInterface adds only GetParam. TestWithParam would bring in a second ::testing::Test
// base beside the one StoreTest already has.
class StoreBadFileTest : public StoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(StoreBadFileTest, IsKeptAsideAndTheStoreStartsFromDefaults) {
    const std::string text = GetParam().text;
    write(file, text);
    store.open(file);
    // The truncated case still holds soundState as false before its cut, so getting true here
    // means nothing from a broken file is kept.
    EXPECT_TRUE(store.getBool("soundState", true));
    EXPECT_EQ(store.getInt("load", 5), 5);
    EXPECT_EQ(logLines("Store"), 1u);
    // The log line is the only event of any kind, so setting a file aside traces no writes.
    EXPECT_EQ(recorder.events.size(), 1u);
    // The file is moved rather than copied, which frees its name for the next save.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(read(file + ".broken"), text);

    store.setInt("load", 1);
    ASSERT_TRUE(store.flush());
    Store next(trace, log);
    next.open(file);
    EXPECT_EQ(next.getInt("load"), 1);
    // Still the one line from the first open, so the newly saved file was read without complaint.
    EXPECT_EQ(logLines("Store"), 1u);
}

// The value 2147483648 is one more than INT32_MAX. An empty file counts as broken, while an absent
// one opens without a log line, as the tests above show.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreBadFileTest,
    ::testing::Values(BadFile{"truncated", truncated()}, BadFile{"garbage", "\x89\x01\xff garbage \x00 bytes"},
                      BadFile{"empty", ""}, BadFile{"not_a_map", "<set><int name=\"load\" value=\"2\" /></set>"},
                      BadFile{"bad_int", "<map><int name=\"load\" value=\"two\" /></map>"},
                      BadFile{"int_overflow", "<map><int name=\"load\" value=\"2147483648\" /></map>"},
                      BadFile{"bad_boolean", "<map><boolean name=\"soundState\" value=\"yes\" /></map>"},
                      BadFile{"unnamed", "<map><int value=\"2\" /></map>"}),
    [](const auto& info) { return std::string(info.param.what); });

// --- files that cannot be read, broken copies, what the file can hold, size, the writer thread ------

// Folder, FIFO or permission: the file cannot be read, so it is left as it is, the run starts from
// defaults and never saves over it. No read of it waits (a FIFO has no writer here).
struct Unreadable {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*make)(const std::string& path);
};
// gtest finds this through argument-dependent lookup, so it must stay in the same namespace as
// Unreadable.
void PrintTo(const Unreadable& c, std::ostream* out) { *out << c.what; }

class StoreUnreadableTest : public StoreTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(StoreUnreadableTest, IsLeftAsItIsAndNeverSavedOver) {
    GetParam().make(file);
    // A regular file that can be read despite having no permissions means the user is root, and
    // the case would prove nothing. The folder and the FIFO are not regular files, so they go on.
    if (::access(file.c_str(), R_OK) == 0 && fs::is_regular_file(file)) GTEST_SKIP() << "root reads any file";
    // Looks at the entry itself without opening it, so a FIFO cannot make the test wait.
    const auto before = fs::symlink_status(file).type();
    store.open(file);
    EXPECT_TRUE(store.getBool("soundState", true));
    EXPECT_EQ(logLines("Store"), 1u);
    store.setBool("soundState", false);
    // Flush reports success although nothing is saved, because the store does not write to a file
    // it could not read.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.getBool("soundState", true)) << "values still live in memory";
    EXPECT_EQ(fs::symlink_status(file).type(), before);
    EXPECT_FALSE(fs::exists(file + ".broken"));
    if (fs::is_regular_file(file)) {
        // Reading is allowed again only to compare the contents. The file says true while the
        // store holds false, so a save over it would show.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(read(file), "<map><boolean name=\"soundState\" value=\"true\" /></map>");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreUnreadableTest,
    ::testing::Values(Unreadable{"folder", [](const std::string& p) { fs::create_directories(p + "/inner"); }},
                      Unreadable{"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
                      Unreadable{"no_permission",
                                 [](const std::string& p) {
                                     std::ofstream(p) << "<map><boolean name=\"soundState\" value=\"true\" /></map>";
                                     fs::permissions(p, fs::perms::none);
                                 }}),
    [](const auto& info) { return std::string(info.param.what); });

// Each text has a tag that never closes, so each open sets the file aside under the next free
// name: .broken, then .broken.1, then .broken.2.
TEST_F(StoreTest, EarlierBrokenCopiesAreNeverOverwritten) {
    for (const char* garbage : {"first <", "second <", "third <"}) {
        write(file, garbage);
        Store next(trace, log);
        next.open(file);
    }
    EXPECT_EQ(read(file + ".broken"), "first <");
    EXPECT_EQ(read(file + ".broken.1"), "second <");
    EXPECT_EQ(read(file + ".broken.2"), "third <");
}

// One name is taken by a file and the next by a folder, so the copy has to go to .broken.2. The
// folder at .tmp stands where a temporary would go, and the flush must still succeed.
TEST_F(StoreTest, FoldersNamedLikeItsOtherFilesDoNotStopSaving) {
    write(file + ".broken", "an earlier copy");
    fs::create_directories(file + ".tmp");
    fs::create_directories(file + ".broken.1");
    write(file, "broken <");
    store.open(file);
    EXPECT_EQ(read(file + ".broken.2"), "broken <");
    store.setInt("load", 3);
    ASSERT_TRUE(store.flush());
    Store next(trace, log);
    next.open(file);
    EXPECT_EQ(next.getInt("load"), 3);
    EXPECT_EQ(read(file + ".broken"), "an earlier copy");
}

TEST_F(StoreTest, AFileLargerThanAnyStoreWritesIsKeptAsideUnread) {
    // The XML is well formed and the tags push it past the limit, so size is the only reason to
    // refuse it.
    std::string huge = "<map><string name=\"big\">" + std::string(Store::kMaxFileBytes, 'x') + "</string></map>";
    write(file, huge);
    store.open(file);
    EXPECT_EQ(store.getString("big", "d"), "d");
    EXPECT_EQ(fs::file_size(file + ".broken"), huge.size());
}

// The entries of FILE as expat, a strict parser like Android's, reads them; null if it refuses it.
nlohmann::json strictlyRead(const std::string& file) {
    // Standard error is merged into the output, so the parser's own complaint appears in the
    // failure message.
    std::string command = std::string(PUPPY_PYTHON) + " " + PUPPY_STRICT_PREFS + " '" + file + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // The output is read to its end before closing, so the child can finish writing and its exit
    // status tells whether it accepted the file.
    int status = ::pclose(pipe);
    if (status != 0) {
        ADD_FAILURE() << "expat refused " << file << ": " << out;
        return nullptr;
    }
    return nlohmann::json::parse(out);
}

TEST_F(StoreTest, WhatItWritesAStrictParserReadsAsTheStoreKeptIt) {
    struct Case {
        std::string written, kept;
    };
    // Control characters that XML forbids are dropped, while tab, line ends and 0x7f stay. Each
    // byte that is not part of valid UTF-8 becomes one U+FFFD, so the cut-off \xe2\x82 gives two
    // and the surrogate's three bytes give three. In \xc3\x28 only the first byte is replaced, as
    // the second is a plain parenthesis. U+FFFE and U+FFFF are valid UTF-8 but not XML characters,
    // so they are dropped.
    const Case cases[] = {
        {"controls \x01\x02\x1f\x7f end", "controls \x7f end"},
        {std::string("nul \0 inside", 12), "nul  inside"},
        {"bad utf-8 \xff\xfe \xc3\x28 \xe2\x82", "bad utf-8 \uFFFD\uFFFD \uFFFD( \uFFFD\uFFFD"},
        {"surrogate \xed\xa0\x80 overlong \xc0\xaf", "surrogate \uFFFD\uFFFD\uFFFD overlong \uFFFD\uFFFD"},
        {"not characters \xef\xbf\xbe\xef\xbf\xbf", "not characters "},
        {"line ends \r\n \r and \t tabs", "line ends \r\n \r and \t tabs"},
        {"fine: \xc3\xa9 \xf0\x9f\x90\xb6 <&> \"'", "fine: \xc3\xa9 \xf0\x9f\x90\xb6 <&> \"'"},
    };
    store.open(file);
    for (size_t i = 0; i < std::size(cases); ++i) {
        store.setString("value" + std::to_string(i), cases[i].written);
        // The text is cleaned as soon as it is set, so this run sees the same value as the next
        // one.
        EXPECT_EQ(store.getString("value" + std::to_string(i)), cases[i].kept) << i;
    }
    // Keys are cleaned like values. The explicit length of 10 covers the text up to the tab, and
    // the lookup below uses the cleaned name.
    store.setBool(std::string("key \x01 \xff\r\n\t", 10), true);
    const std::string keptKey = "key  \uFFFD\r\n\t";
    EXPECT_TRUE(store.getBool(keptKey));
    ASSERT_TRUE(store.flush());

    nlohmann::json entries = strictlyRead(file);
    ASSERT_TRUE(entries.is_object());
    // The script gives a pair of type and value for each name, so both are compared.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(entries["value" + std::to_string(i)], nlohmann::json::array({"string", cases[i].kept})) << i;
    EXPECT_EQ(entries[keptKey], nlohmann::json::array({"boolean", true}));
    Store next(trace, log);
    next.open(file);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(next.getString("value" + std::to_string(i)), cases[i].kept);
}

TEST_F(StoreTest, ALongStringIsCutBeforeAWholeCharacter) {
    std::string accents;
    while (accents.size() <= Store::kMaxStringBytes) accents += "\xc3\xa9";
    // The leading x puts each two-byte character at an odd offset, so an even limit falls in the
    // middle of one. With a limit of 8, x and three characters make 7 bytes, and the fourth would
    // not fit whole. The kept size is therefore one less than the limit, which holds only while
    // the limit is even.
    store.setString("a", "x" + accents);
    const std::string kept = store.getString("a");
    EXPECT_EQ(kept.size(), Store::kMaxStringBytes - 1);
    EXPECT_EQ(kept, "x" + accents.substr(0, Store::kMaxStringBytes - 2));
}

// Markup characters take up to six bytes each in the file; what is kept is bounded as written, so the
// next start reads back every value instead of setting the file aside as too large.
TEST_F(StoreTest, WhatItWritesTheNextStartReadsBack) {
    struct Case {
        const char* what;
        std::string key, value;
    };
    // An & written as &amp; takes five bytes, so 7,200,000 of them would come to 36,000,000 bytes
    // in the file.
    const std::string big(7'200'000, '>');
    const Case cases[] = {
        {"a value of >", "v", big},
        {"a value of &", "v", std::string(7'200'000, '&')},
        {"a value of quotes and line ends", "v", std::string(3'000'000, '"') + std::string(3'000'000, '\r')},
        {"a key of >", big, "v"},
        {"a key of &", std::string(7'200'000, '&'), "v"},
    };
    for (const Case& c : cases) {
        // Each case starts without a file, so values from the case before cannot add to its size.
        fs::remove(file);
        Store first(trace, log);
        first.open(file);
        first.setString(c.key, c.value);
        // The value may have been shortened, so the next store is compared with what was kept, not
        // with what was given. For the long keys this also shows that setting and getting shorten
        // a key in the same way.
        const std::string kept = first.getString(c.key);
        EXPECT_FALSE(kept.empty()) << c.what;
        ASSERT_TRUE(first.flush()) << c.what;
        Store next(trace, log);
        next.open(file);
        EXPECT_FALSE(fs::exists(file + ".broken")) << c.what;
        EXPECT_EQ(next.getString(c.key), kept) << c.what;
    }
}

TEST_F(StoreTest, SettingsTooLargeToReadBackAreNotWrittenAndTheLastGoodFileStays) {
    store.open(file);
    store.setInt("load", 3);
    ASSERT_TRUE(store.flush());
    // Each string is within its own limit and is kept whole; it is their sum that makes the file
    // too large.
    for (int i = 0; i < 200; ++i) store.setString("big" + std::to_string(i), std::string(Store::kMaxStringBytes, 'x'));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getString("big199").size(), Store::kMaxStringBytes) << "kept for this run";
    Store next(trace, log);
    next.open(file);
    // The value comes from the first flush, so the refused one left that file untouched.
    EXPECT_EQ(next.getInt("load"), 3);
    EXPECT_FALSE(fs::exists(file + ".broken"));
}

// The tick hands the values over and goes on; the write happens on the store's thread.
TEST_F(StoreTest, StartFlushReturnsWhileTheWriteIsStillGoing) {
    // The promises and the counter are declared before the store, so they outlive the write
    // function that refers to them.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> entered;
    int writes = 0;  // on the writer thread only
    // Stands in for the real write: it signals that it has begun, then waits until the test lets
    // it go on. A promise can be set only once, so the counter limits the signal to the first
    // write.
    Store slow(trace, log, [&, released](const std::string& path, std::string_view data) {
        if (writes++ == 0) entered.set_value();
        released.wait();
        return eng::replaceFile(path, data);
    });
    slow.open(file);
    slow.setInt("n", 1);
    slow.startFlush();
    // The store is clean as soon as the values are handed over, before they are on disk.
    EXPECT_FALSE(slow.dirty());
    // Waits until the write has really begun, so the check below looks during it and not before
    // it.
    entered.get_future().wait();
    EXPECT_FALSE(fs::exists(file)) << "the write is held, and the caller is not";
    slow.setInt("n", 2);
    slow.startFlush();
    // This must come before the flush, which would otherwise wait for a writer that is itself
    // waiting for the release.
    release.set_value();
    // Flush waits for what was handed over, including the second value, so the file can be read
    // straight away.
    ASSERT_TRUE(slow.flush());
    Store next(trace, log);
    next.open(file);
    EXPECT_EQ(next.getInt("n"), 2);
}

}  // namespace
