#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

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
    StoreTest() {
        static int count = 0;
        folder = fs::temp_directory_path() /
                 ("puppy-store-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = (folder / "settings.xml").string();
        recorder.attach(trace);
    }
    ~StoreTest() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string read(const std::string& path) { return eng::readFile(path).value_or("<missing>"); }
    size_t logLines(const std::string& tag) {
        size_t n = 0;
        for (auto& e : recorder.of("log")) n += e["tag"] == tag;
        return n;
    }

    fs::path folder;
    std::string file;
    eng::Trace trace;
    eng::Log log{trace};
    TraceRecorder recorder;
    Store store{trace, log};
};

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
    EXPECT_TRUE(store.getBool("soundState", true));
    EXPECT_EQ(store.getInt("load"), 0);
    EXPECT_EQ(store.getInt("load", 5), 5);
    EXPECT_EQ(store.getString("name"), "");
    EXPECT_EQ(store.getString("name", "NULL"), "NULL");

    store.setBool("soundState", false);
    store.setInt("load", 1);
    store.setString("name", "Rex");
    EXPECT_FALSE(store.getBool("soundState", true));
    EXPECT_EQ(store.getInt("load", 5), 1);
    EXPECT_EQ(store.getString("name", "NULL"), "Rex");
}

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
    store.setBool("touchState", true);
    store.setInt("load", 1);
    store.setString("exitImagePath", "NULL");
    auto sets = recorder.of("set");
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

    Store next(trace, log);
    next.open(file);
    EXPECT_TRUE(next.getBool("on"));
    EXPECT_FALSE(next.getBool("off", true));
    EXPECT_EQ(next.getInt("min"), INT32_MIN);
    EXPECT_EQ(next.getInt("max"), INT32_MAX);
    EXPECT_EQ(next.getString("awkward"), awkward);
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
    EXPECT_EQ(store.getInt("installTime", 2), 2);
    EXPECT_EQ(logLines("Store"), 0u);
}

TEST_F(StoreTest, FlushReplacesTheFileAndLeavesNoTemporary) {
    write(file + ".tmp", "left by a crash");
    store.open(file);
    store.setInt("n", 1);
    ASSERT_TRUE(store.flush());
    store.setInt("n", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.xml"});
    Store next(trace, log);
    next.open(file);
    EXPECT_EQ(next.getInt("n"), 2);
}

TEST_F(StoreTest, AFailedWriteIsLoggedOnceAndReported) {
    store.open((folder / "no-such-folder" / "settings.xml").string());
    store.setBool("a", true);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.flush());  // nothing new to write
    EXPECT_EQ(logLines("Store"), 1u);
    EXPECT_TRUE(store.getBool("a"));
}

struct BadFile {
    const char* what;
    std::string text;
};

std::string truncated() {
    std::string full = kAndroidFile;
    return full.substr(0, full.size() / 2);
}

class StoreBadFileTest : public StoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(StoreBadFileTest, IsKeptAsideAndTheStoreStartsFromDefaults) {
    const std::string text = GetParam().text;
    write(file, text);
    store.open(file);
    EXPECT_TRUE(store.getBool("soundState", true));
    EXPECT_EQ(store.getInt("load", 5), 5);
    EXPECT_EQ(logLines("Store"), 1u);
    EXPECT_EQ(recorder.events.size(), 1u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(read(file + ".broken"), text);

    store.setInt("load", 1);
    ASSERT_TRUE(store.flush());
    Store next(trace, log);
    next.open(file);
    EXPECT_EQ(next.getInt("load"), 1);
    EXPECT_EQ(logLines("Store"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreBadFileTest,
    ::testing::Values(BadFile{"truncated", truncated()}, BadFile{"garbage", "\x89\x01\xff garbage \x00 bytes"},
                      BadFile{"empty", ""}, BadFile{"not_a_map", "<set><int name=\"load\" value=\"2\" /></set>"},
                      BadFile{"bad_int", "<map><int name=\"load\" value=\"two\" /></map>"},
                      BadFile{"int_overflow", "<map><int name=\"load\" value=\"2147483648\" /></map>"},
                      BadFile{"bad_boolean", "<map><boolean name=\"soundState\" value=\"yes\" /></map>"},
                      BadFile{"unnamed", "<map><int value=\"2\" /></map>"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
