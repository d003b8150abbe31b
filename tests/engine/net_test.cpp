// The libcurl network against a real HTTP server on loopback (tests/support/feed_server.py).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "engine/base/Exit.h"
#include "engine/net/curl/CurlNetwork.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FeedServer.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// 65536 bytes, the number the size cases look for in the log. /huge is one byte longer, so it
// tests the edge of the limit.
constexpr size_t kTestLimit = 64 * 1024;
const std::string kBody = "<name>Puppy</name>";

// One path for each way an answer can go. /trickle sends its 60 bytes 0.1 s apart, about 6 s in
// all: no gap reaches the stall limit of 0.5 s, but the whole passes the total of 1.5 s. /cut has
// 9 bytes of body against a figure of 500. {PORT} stands for the server's port, which is not known
// when this table is built.
nlohmann::json routes() {
    return {
        {"/feed.xml", {{"body", kBody}}},
        {"/other.xml", {{"body", "<name>Kitten</name><name>Bunny</name>"}}},
        {"/missing", {{"status", 404}, {"body", "not here"}}},
        {"/silent", {{"stall", "silent"}}},
        {"/stall-body", {{"stall", "body"}, {"body", "<name>"}}},
        {"/trickle", {{"trickle", 0.1}, {"body", "<name>one byte at a time, each within the stall limit</name>"}}},
        {"/cut", {{"cut", 500}, {"body", "<name>Pup"}}},
        {"/huge", {{"huge", kTestLimit + 1}}},
        {"/endless", {{"huge", 1'000'000'000'000}, {"length", false}}},
        {"/to-file", {{"redirect", "file:///etc/passwd"}}},
        {"/to-feed", {{"redirect", "http://127.0.0.1:{PORT}/feed.xml"}}},
    };
}

std::string slurp(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, which then fails a comparison with
    // the expected content.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files in FOLDER other than the named ones (left-over temporary files).
std::vector<std::string> strayFiles(const fs::path& folder, const std::vector<std::string>& expected) {
    std::vector<std::string> out;
    for (auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // With an empty list of expected names everything in the folder is reported, which the
        // test of a destroyed engine relies on.
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) out.push_back(name);
    }
    return out;
}

// Runs an engine with the real libcurl network against the feed server. The server is shared by
// the tests of a suite, while engine, trace and data folder are new for each test. A request
// passes from the test to a worker thread, comes back as a post to the engine, and reaches its
// handler on a tick.
class NetTest : public EngineTest {
protected:
    // Suites derived from this fixture run these two functions again, so each suite starts its own
    // server and stops it before the next one begins.
    static void SetUpTestSuite() { server_ = new FeedServer(routes()); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    // The limits have to be chosen here because the base class takes the finished network. The
    // data folder is created because the downloads write into it.
    explicit NetTest(NetLimits limits = shortLimits()) : EngineTest(curlNetwork(limits)) {
        fs::create_directories(dataDir);
    }

    // Short bounds so the stall and size cases take half a second, not ten.
    static NetLimits shortLimits() {
        NetLimits limits;
        limits.maxBodyBytes = kTestLimit;
        limits.maxFileBytes = kTestLimit;
        // The stall limit has to be shorter than the total, or a silent server would be reported
        // as not done in time and the two causes could not be told apart.
        limits.stallSeconds = 0.5;
        limits.totalSeconds = 1.5;
        limits.connectSeconds = 2;
        return limits;
    }

    // Checked here and not in the constructor, because a fatal failure in SetUp makes gtest skip
    // the test body.
    void SetUp() override { ASSERT_TRUE(server_->running()) << "the feed server did not start"; }

    static std::string url(const std::string& path) { return server_->url(path); }
    Network& net() { return engine->net(); }

    // Ticks until nothing is in flight, waiting for the real network meanwhile (at most 10 s).
    void deliverAll() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Ticking is part of the wait: a finished transfer stays in flight until a tick delivers
        // it, so sleeping alone would never bring the count to zero.
        while (net().inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal assertion leaves only this helper, and the calling test goes on to its own
        // checks.
        ASSERT_EQ(net().inFlight(), 0u) << "transfers still in flight after 10 s";
    }

    // Waits in real time, without ticking, until the worker has posted every completion.
    void waitForPosts(size_t n) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Holds the engine at the point where a result has been posted but not delivered, which a
        // tick would skip past.
        while (engine->pendingPosts() < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(engine->pendingPosts(), n);
    }

    std::optional<HttpResponse> fetch(const std::string& address) {
        std::optional<HttpResponse> got;
        // The handler writes to a local variable, so the transfers are drained before returning.
        // If nothing arrived the result stays empty, and callers assert on that first.
        net().http().get(address, "Get Response", [&got](const HttpResponse& r) { got = r; });
        deliverAll();
        return got;
    }

    std::vector<std::string> networkLogLines() const {
        std::vector<std::string> out;
        for (auto& e : trace.of("log"))
            if (e["tag"] == "Network") out.push_back(e["text"]);
        return out;
    }

    fs::path file(const std::string& name) const { return dataDir / name; }

    static FeedServer* server_;
};

FeedServer* NetTest::server_ = nullptr;

TEST_F(NetTest, GetDeliversBodyAndTagOnTheMainLoopAtTheNextTick) {
    std::optional<HttpResponse> got;
    std::thread::id handlerThread;
    net().http().get(url("/feed.xml"), "Get Response", [&](const HttpResponse& r) {
        got = r;
        handlerThread = std::this_thread::get_id();
    });
    // The request is traced by the call itself, before any answer, while http_done appears only
    // with the delivery.
    ASSERT_EQ(trace.of("http_get").size(), 1u);
    EXPECT_EQ(trace.of("http_get")[0]["url"], url("/feed.xml"));
    EXPECT_EQ(trace.of("http_get")[0]["tag"], "Get Response");

    waitForPosts(1);
    EXPECT_FALSE(got) << "a completion runs only on a tick";
    EXPECT_EQ(net().inFlight(), 1u) << "a posted completion is still in flight";
    EXPECT_TRUE(trace.of("http_done").empty());

    tick();
    ASSERT_TRUE(got);
    // The transfer runs on another thread, but its handler must run on the thread that ticks, so
    // handlers can use engine state without locks.
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->code, 200);
    EXPECT_EQ(got->body, kBody);
    EXPECT_EQ(got->tag, "Get Response");
    EXPECT_EQ(got->url, url("/feed.xml"));
    EXPECT_EQ(net().inFlight(), 0u);
    ASSERT_EQ(trace.of("http_done").size(), 1u);
    auto done = trace.of("http_done")[0];
    EXPECT_EQ(done["url"], url("/feed.xml"));
    EXPECT_EQ(done["ok"], true);
    EXPECT_EQ(done["code"], 200);
    // The trace holds the size of the body, not its text.
    EXPECT_EQ(done["bytes"], kBody.size());
    EXPECT_TRUE(networkLogLines().empty());
}

// Runs with the limits NetLimits has by itself, so that the default values are shown to let an
// ordinary fetch through.
class DefaultLimitsNetTest : public NetTest {
protected:
    DefaultLimitsNetTest() : NetTest(NetLimits{}) {}
};

TEST_F(DefaultLimitsNetTest, FetchAndFollowAnHttpRedirect) {
    auto got = fetch(url("/to-feed"));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->body, kBody);
    auto asked = server_->requests();
    // The list may also hold requests of earlier tests, so only its end is examined. The size
    // check also keeps the unsigned size() - 2 from wrapping round.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[asked.size() - 2], "/to-feed");
    EXPECT_EQ(asked.back(), "/feed.xml");
}

// Whatever goes wrong, the handler is called with ok false, and one log line and one http_done
// event are left behind.
TEST_F(NetTest, EveryFailedGetIsDeliveredNotOkWithOneLogLine) {
    struct Case {
        std::string address;
        // The last status received: 0 if no answer came, 200 if the headers arrived but the body
        // failed, and 302 for a redirect to an address that is refused.
        long code;
        std::string why;  // part of the log line
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(FeedServer::closedPort()) + "/feed.xml";
    // The rows cover a status, a refused connection, both time limits, a broken body, the size
    // limit, a redirect to a file and addresses refused by their scheme. FILE in capitals shows
    // that case does not matter there.
    const Case cases[] = {
        {url("/missing"), 404, "HTTP 404"},
        {closed, 0, "Couldn't connect"},
        {url("/silent"), 0, "stalled: no byte for 0.5 s"},
        {url("/stall-body"), 200, "stalled: no byte for 0.5 s"},
        {url("/trickle"), 200, "not done within 1.5 s"},
        {url("/cut"), 200, "bytes remaining"},
        {url("/huge"), 200, "larger than 65536 bytes"},
        {url("/endless"), 200, "larger than 65536 bytes"},
        {url("/to-file"), 302, "file"},
        {"file:///etc/passwd", 0, "not an http or https address"},
        {"FILE:///etc/passwd", 0, "not an http or https address"},
        {"javascript:alert(1)", 0, "not an http or https address"},
        {"ftp://127.0.0.1:" + std::to_string(server_->port()) + "/feed.xml", 0, "not an http or https address"},
        {"", 0, "not an http or https address"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Events are counted per case, so those of the case before must go first.
        trace.events.clear();
        auto got = fetch(c.address);
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->code, c.code);
        // A 404 is a complete answer and may keep its body. In the other cases what arrived, such
        // as the 9 bytes of /cut, must not be handed over as if it were the whole.
        if (c.code != 404) {
            EXPECT_TRUE(got->body.empty()) << got->body;
        }
        auto lines = networkLogLines();
        ASSERT_EQ(lines.size(), 1u);
        // The line has to name the address asked for, also when the failure came after a redirect.
        EXPECT_NE(lines[0].find(c.address), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        ASSERT_EQ(trace.of("http_done").size(), 1u);
        EXPECT_EQ(trace.of("http_done")[0]["ok"], false);
    }
}

// Adds a downloader whose two handlers write to one list, so a single size check shows that a task
// reported once, either as a success or as an error.
class DownloadTest : public NetTest {
protected:
    struct Report {
        bool ok;
        std::string url, path, id, message;
    };

    DownloadTest() {
        downloader = net().makeDownloader();
        install(reports);
    }

    // The handlers keep a reference to the list, so it must live until the last tick that could
    // deliver a report. Calling this again replaces both handlers.
    void install(std::vector<Report>& into) {
        downloader->setOnFileTaskSuccess([&into](const std::string& u, const std::string& p, const std::string& id) {
            into.push_back({true, u, p, id, ""});
        });
        downloader->setOnTaskError([&into](const std::string& u, const std::string& p, const std::string& id,
                                           const std::string& m) { into.push_back({false, u, p, id, m}); });
    }

    std::shared_ptr<Downloader> downloader;
    std::vector<Report> reports;
};

TEST_F(DownloadTest, AWholeFileIsPutInPlaceWithNoTemporaryFileLeft) {
    std::string path = file("moregameName0.jpg").string();
    downloader->createDownloadFileTask(url("/feed.xml"), path, "pic");
    ASSERT_EQ(trace.of("download").size(), 1u);
    EXPECT_EQ(trace.of("download")[0]["url"], url("/feed.xml"));
    EXPECT_EQ(trace.of("download")[0]["path"], path);
    // Downloads and plain requests share this count, which is why deliverAll serves both.
    EXPECT_EQ(net().inFlight(), 1u);
    deliverAll();

    EXPECT_EQ(slurp(path), kBody);
    // Looks for a temporary file left next to the finished one.
    EXPECT_TRUE(strayFiles(dataDir, {"moregameName0.jpg"}).empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].ok);
    EXPECT_EQ(reports[0].url, url("/feed.xml"));
    EXPECT_EQ(reports[0].path, path);
    EXPECT_EQ(reports[0].id, "pic");
    ASSERT_EQ(trace.of("download_done").size(), 1u);
    auto done = trace.of("download_done")[0];
    EXPECT_EQ(done["url"], url("/feed.xml"));
    EXPECT_EQ(done["path"], path);
    EXPECT_EQ(done["ok"], true);
}

// Both tasks are under way together and either may finish last. The file may hold either body but
// never a mix, so the two cannot write into one temporary file.
TEST_F(DownloadTest, TwoTasksForOnePathLeaveOneWholeFile) {
    std::string path = file("gameName0.jpg").string();
    downloader->createDownloadFileTask(url("/feed.xml"), path);
    downloader->createDownloadFileTask(url("/other.xml"), path);
    deliverAll();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].ok && reports[1].ok);
    std::string content = slurp(path);
    EXPECT_TRUE(content == kBody || content == "<name>Kitten</name><name>Bunny</name>") << content;
    EXPECT_TRUE(strayFiles(dataDir, {"gameName0.jpg"}).empty());
}

TEST_F(DownloadTest, AFailedDownloadLeavesThePreviousFileAndReportsTheError) {
    // One address for each stage at which a download can fail: status, broken body, stall, total
    // time, size, redirect target, and a scheme refused before any transfer.
    const std::string addresses[] = {url("/missing"), url("/cut"),     url("/stall-body"),         url("/trickle"),
                                     url("/endless"), url("/to-file"), "file:///etc/passwd"};
    std::string path = file("moregameName3.jpg").string();
    // Stands for the file of an earlier run. A download that wrote straight to its target would
    // have destroyed it by the time the failure was known.
    std::ofstream(path) << "last launch";
    for (auto& address : addresses) {
        SCOPED_TRACE(address);
        // Both lists are emptied for each address, so the counts of one below mean one per
        // failure.
        reports.clear();
        trace.events.clear();
        downloader->createDownloadFileTask(address, path);
        deliverAll();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_FALSE(reports[0].ok);
        EXPECT_EQ(reports[0].url, address);
        EXPECT_FALSE(reports[0].message.empty());
        EXPECT_EQ(slurp(path), "last launch");
        EXPECT_TRUE(strayFiles(dataDir, {"moregameName3.jpg"}).empty());
        ASSERT_EQ(trace.of("download_done").size(), 1u);
        EXPECT_EQ(trace.of("download_done")[0]["ok"], false);
        EXPECT_EQ(networkLogLines().size(), 1u);
    }
}

TEST_F(DownloadTest, TheHandlersInstalledLastGetEveryReport) {
    downloader->createDownloadFileTask(url("/feed.xml"), file("a.jpg").string());
    downloader->createDownloadFileTask(url("/missing"), file("b.jpg").string());
    std::vector<Report> later;
    // Installed after the tasks were started, so this shows that the handlers are looked up on
    // delivery and not stored with each task.
    install(later);
    deliverAll();
    EXPECT_TRUE(reports.empty());
    ASSERT_EQ(later.size(), 2u);
    // Adding the two flags gives 1 when exactly one task succeeded, in whichever order they
    // finished.
    EXPECT_EQ(later[0].ok + later[1].ok, 1);
}

TEST_F(DownloadTest, ADownloaderOutlivingItsNetworkStartsNothing) {
    // Destroys the network while the test still holds the downloader. The call that follows must
    // notice this and do nothing, without a trace event or a file.
    engine.reset();
    downloader->createDownloadFileTask(url("/feed.xml"), file("a.jpg").string());
    EXPECT_TRUE(trace.of("download").empty());
    EXPECT_FALSE(fs::exists(file("a.jpg")));
}

TEST_F(DownloadTest, DestroyingTheEngineAbortsStalledTransfersAndRemovesTheirFiles) {
    bool called = false;
    // /silent never answers, so this request is still waiting when the engine goes.
    net().http().get(url("/silent"), "", [&](const HttpResponse&) { called = true; });
    downloader->createDownloadFileTask(url("/stall-body"), file("a.jpg").string());
    // Wait until the download has begun writing its temporary file.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A short poll is needed, since the stall limit of 0.5 s would end the download and take its
    // temporary file away.
    while (strayFiles(dataDir, {}).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Without this check the last expectation could pass simply because no file had ever been
    // created.
    ASSERT_FALSE(strayFiles(dataDir, {}).empty());
    // Has to stop both transfers, remove the temporary file and drop the results. No tick follows,
    // so a handler that runs here was called by the destruction itself.
    engine.reset();
    EXPECT_FALSE(called);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(strayFiles(dataDir, {}).empty());
}

// A network that goes while its thread is still loading libcurl (in a fresh process, where nothing has
// loaded it) leaves the thread to it: nothing reaches the engine that is gone, the next network's
// transfers work, and the process ends without that thread touching freed memory or leaking.
TEST(CurlLoadTest, AnEngineGoneWhileLibcurlLoadsGetsNothingAndTheNextOneFetches) {
    // Runs in the child process of the exit test, where gtest assertions would not reach the
    // parent. Its findings therefore leave as an exit code.
    auto run = [] {
        // Bound but not listening: a connection to it is refused at once.
        int closed = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which lets the system pick a free one. getsockname then reads back
        // which one it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Code 2 marks a failed setup, so it is not mistaken for one of the results at the end.
        if (::bind(closed, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(closed, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::_Exit(2);
        // The port is stored in network byte order and has to be turned round before it is
        // printed.
        const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/feed.xml";
        auto engineWith = [] {
            return std::make_unique<Engine>(std::make_unique<NullRenderer>(), std::make_unique<RecordingAudio>(),
                                            std::make_unique<RecordingPlatform>(), curlNetwork());
        };
        // Declared outside the first engine's lifetime, so a late call to its handler would still
        // find the variable and be seen as code 3.
        bool first = false;
        auto engine = engineWith();
        engine->net().http().get(refused, "", [&first](const HttpResponse&) { first = true; });
        // Follows the request at once, so the worker thread has had little time to finish loading
        // the library.
        engine.reset();
        std::optional<HttpResponse> second;
        engine = engineWith();
        engine->net().http().get(refused, "", [&second](const HttpResponse& r) { second = r; });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The answer reaches its handler only on a tick, so the loop drives the engine as well as
        // waiting.
        while (!second && std::chrono::steady_clock::now() < deadline) {
            engine->tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        engine.reset();
        // 3 means the dead engine's handler ran, 4 that no answer came within 10 s, and 5 that a
        // refused connection was reported as a success. 0 is the wanted outcome: the second
        // request got its failure.
        exitNow(first ? 3 : !second ? 4 : second->ok ? 5 : 0);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

// ---- the offline network an engine has unless it is handed another --------------------------

using OfflineNetworkTest = EngineTest;

TEST_F(OfflineNetworkTest, EveryGetAndDownloadFailsOnceAtTheNextTickTracedAndLogged) {
    std::vector<HttpResponse> answers;
    // Successes go into the same list, so one comparison shows both that the download failed once
    // and that it did not succeed.
    std::vector<std::string> failures;
    auto downloader = engine->net().makeDownloader();
    downloader->setOnFileTaskSuccess([&](const std::string&, const std::string&, const std::string&) {
        failures.push_back("success");
    });
    downloader->setOnTaskError([&](const std::string& u, const std::string&, const std::string& id,
                                   const std::string&) { failures.push_back(u + " " + id); });
    engine->net().http().get("http://feeds.test/a.xml", "Get Response", [&](const HttpResponse& r) {
        answers.push_back(r);
    });
    downloader->createDownloadFileTask("http://pics.test/a.jpg", (dataDir / "a.jpg").string(), "7");
    // Failures that are known at once are still queued, so callers see the same order of events as
    // with a real network.
    EXPECT_EQ(engine->net().inFlight(), 2u);
    EXPECT_TRUE(answers.empty() && failures.empty()) << "nothing is delivered before a tick";
    EXPECT_EQ(trace.of("http_get").size(), 1u);
    EXPECT_EQ(trace.of("download").size(), 1u);

    tick();
    // The second tick would expose a failure that was delivered twice.
    tick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].ok);
    EXPECT_EQ(answers[0].code, 0);
    EXPECT_EQ(answers[0].tag, "Get Response");
    EXPECT_EQ(failures, std::vector<std::string>{"http://pics.test/a.jpg 7"});
    EXPECT_EQ(engine->net().inFlight(), 0u);
    ASSERT_EQ(trace.of("http_done").size(), 1u);
    EXPECT_EQ(trace.of("http_done")[0]["ok"], false);
    ASSERT_EQ(trace.of("download_done").size(), 1u);
    EXPECT_EQ(trace.of("download_done")[0]["ok"], false);
    size_t lines = 0;
    // Each comparison adds 1 or 0, giving one line for the request and one for the download.
    for (auto& e : trace.of("log")) lines += e["tag"] == "Network";
    EXPECT_EQ(lines, 2u);
    EXPECT_FALSE(fs::exists(dataDir / "a.jpg"));
}

TEST_F(OfflineNetworkTest, AFailureQueuedWhenTheEngineGoesIsNeverDelivered) {
    bool called = false;
    engine->net().http().get("http://feeds.test/a.xml", "", [&](const HttpResponse&) { called = true; });
    auto downloader = engine->net().makeDownloader();
    // The failure is still queued, as no tick has run. It must be dropped with the engine, and the
    // downloader that stays behind must accept a further task without reaching for it.
    engine.reset();
    downloader->createDownloadFileTask("http://pics.test/a.jpg", (dataDir / "a.jpg").string());
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace eng::test
