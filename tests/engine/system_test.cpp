/*
 * Checks how the desktop platform opens addresses. The fixture puts its own xdg-open script first
 * in PATH, openUrl starts it as a separate process, and the test waits for the file in which the
 * script lists its arguments. The mapping from store addresses to web pages is also checked
 * directly. PATH belongs to the whole process, so it has to be set before openUrl and is put back
 * by the destructor.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/system/DesktopPlatform.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

// PATH points at a folder holding a stand-in `xdg-open` that writes each argument it got on a line.
class DesktopPlatformTest : public eng::test::EngineTest {
protected:
    DesktopPlatformTest() {
        bin = dataDir / "bin";
        fs::create_directories(bin);
        out = dataDir / "opened.txt";
        // A std::string cannot be made from null, so an unset PATH is kept as an empty text.
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    ~DesktopPlatformTest() override { ::setenv("PATH", oldPath.c_str(), 1); }

    void installOpener() {
        fs::path opener = bin / "xdg-open";
        // printf repeats its format for each argument, so an address split in two would give two
        // lines. The script writes to a .part file and renames it, so the waiting test never sees
        // half the text.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << out.string() << ".part'\nmv '" << out.string()
                              << ".part' '" << out.string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    }

    // The opener runs on its own; this waits (in real time, boundedly) for what it wrote.
    std::string waitForOpened() {
        // At most 500 waits of 10 ms, about 5 seconds, after which the fallback text makes the
        // comparison fail.
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return eng::readFile(out.string()).value_or("<nothing opened>");
    }

    fs::path bin, out;
    std::string oldPath;
};

TEST_F(DesktopPlatformTest, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    installOpener();
    // A shell would split this at the space and the semicolon and run both touch commands, leaving
    // files in the working folder.
    const std::string url = "https://example.com/a b;touch pwned$(touch pwned2)&x='y'|z";
    eng::DesktopPlatform platform;
    platform.openUrl(url);
    EXPECT_EQ(waitForOpened(), url + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
}

TEST_F(DesktopPlatformTest, AStoreAddressOpensAsTheStoresWebPage) {
    installOpener();
    eng::DesktopPlatform platform;
    platform.openUrl("market://details?id=com.puppysalon.game");
    EXPECT_EQ(waitForOpened(), "https://play.google.com/store/apps/details?id=com.puppysalon.game\n");
}

TEST(StoreWebPage, MapsEachKindOfStoreAddressAndLeavesOthersAlone) {
    const std::pair<std::string, std::string> cases[] = {
        {"market://details?id=a.b", "https://play.google.com/store/apps/details?id=a.b"},
        {"MARKET:details?id=a.b", "https://play.google.com/store/apps/details?id=a.b"},
        {"market://search?q=pub:Maker", "https://play.google.com/store/search?q=pub:Maker"},
        {"market://launch?id=a.b", ""},
        {"https://example.com/market://x", "https://example.com/market://x"},
    };
    for (auto& [url, page] : cases) EXPECT_EQ(eng::storeWebPage(url), page) << url;
}

TEST_F(DesktopPlatformTest, AMissingOpenerIsLoggedAndNothingElseHappens) {
    ::setenv("PATH", bin.string().c_str(), 1);
    // PATH now holds only the empty bin folder, so a real xdg-open on the machine cannot be found.
    eng::DesktopPlatform platform;
    platform.openUrl("https://example.com/");
    size_t lines = 0;
    for (auto& e : trace.of("log")) lines += e["tag"] == "Platform";
    EXPECT_EQ(lines, 1u);
}

}  // namespace
