#include "engine/net/curl/CurlNetwork.h"

#include "engine/base/SharedLibrary.h"
#include "engine/net/curl/CurlLibrary.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Product.h"

namespace eng {

namespace {

const char* const kTag = "Network";
const char* const kProtocols = "http,https";
constexpr long kMaxRedirects = 5;
// How often running transfers are looked at when no byte arrives (the stall check's resolution).
constexpr int kPollMs = 200;
// A long wait costs no delay, because start() and the destructor wake the poll early.
constexpr int kIdleWaitMs = 60'000;

using Clock = std::chrono::steady_clock;

bool isHttpAddress(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& ch : scheme) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return scheme == "http" || scheme == "https";
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}

// Delivery needs only these, so a completion queued on the main loop outlives the network safely.
struct Deliveries {
    Trace& trace;
    Log& log;
    // Raised in submit() and lowered in the deliver closures, both on the main loop, so it needs
    // no lock.
    size_t inFlight = 0;
};

// One GET or download, from the main loop to the worker and back.
struct Transfer {
    bool download = false;
    std::string url;
    std::string path;  // downloads: where the file goes
    // Most bytes accepted, for a body in memory or a file on disk.
    size_t limit = 0;
    long connectMs = 0;
    double stallSeconds = 0;
    double totalSeconds = 0;

    // Worker side.
    CURL* easy = nullptr;
    std::FILE* file = nullptr;
    std::string tempPath;
    size_t bytes = 0;
    bool tooLarge = false;
    bool stalled = false;
    bool overtime = false;
    // Byte count at the last progress call that saw a change; lastProgress is the time of that
    // change.
    curl_off_t lastBytes = 0;
    Clock::time_point started;
    Clock::time_point lastProgress;
    // errno of a failed write, kept at once because later calls may overwrite it before judge()
    // reads it.
    int writeErrno = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The outcome, read on the main loop.
    bool ok = false;
    long code = 0;
    std::string body;
    std::string error;

    // Runs on the main loop when the transfer is delivered.
    std::function<void(Transfer&)> deliver;

    void fail(std::string why) {
        ok = false;
        error = std::move(why);
    }
};

// Curl's write callback, on the worker thread. Returning fewer bytes than were offered makes curl
// abort the transfer; the field set beforehand tells judge() why.
size_t onBytes(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    // Since bytes never exceeds limit, the subtraction cannot wrap, whereas bytes + n might. With
    // limit 100 and 90 received, a block of 20 is over the 10 left and is refused whole.
    if (n > t.limit - t.bytes) {
        t.tooLarge = true;
        return 0;
    }
    if (t.file) {
        if (std::fwrite(data, 1, n, t.file) != n) {
            t.writeErrno = errno;
            return 0;
        }
    } else {
        t.body.append(data, n);
    }
    t.bytes += n;
    return n;
}

// Fails a transfer that brought no byte for its stall time, or that has run for its total time: a
// trickle of bytes keeps clear of the stall check but not of this one.
int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    // A nonzero return makes curl abort. Both times come from a steady clock, so a change of the
    // system time cannot trip or delay the checks.
    auto& t = *static_cast<Transfer*>(user);
    auto now = Clock::now();
    t.overtime = std::chrono::duration<double>(now - t.started).count() >= t.totalSeconds;
    if (t.overtime) return 1;
    if (received != t.lastBytes) {
        t.lastBytes = received;
        t.lastProgress = now;
        return 0;
    }
    t.stalled = std::chrono::duration<double>(now - t.lastProgress).count() >= t.stallSeconds;
    return t.stalled ? 1 : 0;
}

// Runs every transfer at once on one thread, through curl's multi interface. The thread shares the
// worker with its owner: one stopped while the thread still loads the library is left to finish that
// alone and end, so that nothing waits for a load no transfer will use.
class Worker {
public:
    using Post = CurlNetwork::Post;

    explicit Worker(Post post) : post_(std::move(post)) {}

    ~Worker() {
        if (multi_) curl_->curl_multi_cleanup(multi_);
    }

    static std::shared_ptr<Worker> launch(Post post) {
        auto worker = std::make_shared<Worker>(std::move(post));
        worker->thread_ = std::thread([worker] { worker->run(); });
        return worker;
    }

    // Aborts what runs and joins the thread, or leaves it if it is still loading the library. Transfers
    // not yet begun go here, on the caller's thread, undelivered.
    void stop() {
        std::vector<std::shared_ptr<Transfer>> unstarted;
        bool loading = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            unstarted.swap(incoming_);
            loading = !loaded_;
            if (multi_) curl_->curl_multi_wakeup(multi_);
        }
        if (loading) thread_.detach();
        else thread_.join();
    }

    // Takes one of three ways: with no usable library the transfer fails at once, while loading it
    // waits in the queue, and after that the worker is woken to fetch it. The failure too goes
    // through the post queue, so the caller's handler does not run inside its own request.
    void start(std::shared_ptr<Transfer> t) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!unavailable_.empty()) {
            t->fail(unavailable_);
            complete(std::move(t));
            return;
        }
        incoming_.push_back(std::move(t));
        if (multi_) curl_->curl_multi_wakeup(multi_);
    }

private:
    // The library is loaded here, off the main loop; transfers started meanwhile wait in incoming_.
    bool load() {
        waitForBackgroundLoads();
        const Result<const CurlLibrary*>& loaded = loadCurl();
        const CurlLibrary* curl = loaded.value_or(nullptr);
        CURLM* multi = curl ? curl->curl_multi_init() : nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        curl_ = curl;
        multi_ = multi;
        loaded_ = true;
        if (stop_) return false;
        if (multi) return true;
        unavailable_ = "no HTTP client: " + (curl ? std::string("libcurl could not start") : loaded.error());
        for (auto& t : incoming_) {
            t->fail(unavailable_);
            complete(std::move(t));
        }
        incoming_.clear();
        return false;
    }

    // The worker's loop: take new transfers, let curl move data, collect what ended, then sleep
    // until there is activity, a wake-up or the timeout. A wake-up sent before the poll begins
    // makes that poll return at once, so a transfer queued in between is not left waiting.
    void run() {
        if (!load()) return;
        for (;;) {
            std::vector<std::shared_ptr<Transfer>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) break;
                // Swapping empties the queue in one short step, so files are opened and handles
                // set up without holding the lock.
                fresh.swap(incoming_);
            }
            for (auto& t : fresh) begin(std::move(t));
            int still = 0;
            curl_->curl_multi_perform(multi_, &still);
            collectFinished();
            curl_->curl_multi_poll(multi_, nullptr, 0, running_.empty() ? kIdleWaitMs : kPollMs, nullptr);
        }
        abortRunning();
    }

    // Takes a transfer from the queue to curl. A step that fails completes it with an error, so it
    // is still delivered.
    void begin(std::shared_ptr<Transfer> t) {
        if (t->download && !openTempFile(*t)) {
            complete(std::move(t));
            return;
        }
        t->easy = curl_->curl_easy_init();
        if (!t->easy) {
            t->fail("the transfer could not be set up");
            complete(std::move(t));
            return;
        }
        configure(*t);
        // Both clocks start here, so time spent in the queue or loading the library does not count
        // against the limits.
        t->started = t->lastProgress = Clock::now();
        // This entry keeps the Transfer alive while curl holds plain pointers to it and to its
        // error buffer.
        running_[t->easy] = t;
        curl_->curl_multi_add_handle(multi_, t->easy);
    }

    void configure(Transfer& t) const {
        CURL* e = t.easy;
        curl_->curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_->curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
        curl_->curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        curl_->curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_->curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_->curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_->curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.connectMs);
        curl_->curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_->curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_->curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        curl_->curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));
        curl_->curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBytes);
        curl_->curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_->curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        const std::string agent = userAgent();
        if (!agent.empty()) curl_->curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());
    }

    // Creates the file beside its destination, because rename() works only within one file system.
    // The random ending gives two downloads to the same path separate files.
    static bool openTempFile(Transfer& t) {
        std::string name = t.path + std::string(kPartialMark) + "XXXXXX";
        // mkstemp replaces the X's in NAME itself, so the string holds the real file name
        // afterwards.
        int fd = mkstemp(name.data());
        if (fd < 0) {
            t.fail("cannot create " + name + ": " + std::strerror(errno));
            return false;
        }
        t.tempPath = name;
        // From here the stream owns the descriptor, and fclose closes both; only when fdopen fails
        // is it closed by hand.
        t.file = fdopen(fd, "wb");
        if (!t.file) {
            t.fail("cannot write " + name + ": " + std::strerror(errno));
            ::close(fd);
            std::remove(name.c_str());
            return false;
        }
        return true;
    }

    // Takes each finished transfer through a fixed order: judge() needs the live handle to read
    // the status, release() then ends curl's use of it, and placeFile() closes the file curl was
    // writing to. Completion comes last, as the main loop may read the outcome from then on.
    void collectFinished() {
        int left = 0;
        while (CURLMsg* msg = curl_->curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = running_.find(msg->easy_handle);
            if (it == running_.end()) continue;
            std::shared_ptr<Transfer> t = std::move(it->second);
            running_.erase(it);
            // The result must be read before release(), because removing the handle invalidates
            // the message.
            judge(*t, msg->data.result);
            release(*t);
            if (t->download) placeFile(*t);
            complete(std::move(t));
        }
    }

    // Picks one reason for a failure. The transfer's own flags come before curl's result, since an
    // abort from a callback reaches curl only as a general write or callback error. A 404 that
    // arrived whole has result CURLE_OK, so it fails as "HTTP 404" and keeps its body.
    void judge(Transfer& t, CURLcode result) const {
        curl_->curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.code);
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            t.fail("larger than " + std::to_string(t.limit) + " bytes, aborted");
        else if (t.overtime)
            t.fail("not done within " + seconds(t.totalSeconds) + ", aborted");
        else if (t.stalled)
            t.fail("stalled: no byte for " + seconds(t.stallSeconds) + ", aborted");
        else if (t.writeErrno)
            t.fail("cannot write " + t.tempPath + ": " + std::strerror(t.writeErrno));
        else if (result != CURLE_OK)
            t.fail(t.errorBuffer[0] ? t.errorBuffer : curl_->curl_easy_strerror(result));
        else if (t.code < 200 || t.code >= 300)
            t.fail("HTTP " + std::to_string(t.code));
        else
            t.ok = true;
        // A transfer that broke off has no body worth handing on; an error answer keeps its own.
        if (!t.ok && result != CURLE_OK) t.body.clear();
    }

    // A handle has to leave the multi handle before it is cleaned up.
    void release(Transfer& t) {
        curl_->curl_multi_remove_handle(multi_, t.easy);
        curl_->curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    // Closes the temporary file and renames it into place if the whole file came, else removes it.
    static void placeFile(Transfer& t) {
        // Forces the data to disk before the rename, so PATH is not switched to a file whose
        // contents might be lost in a crash.
        bool written = std::fflush(t.file) == 0 && ::fsync(fileno(t.file)) == 0;
        // fclose stands on the left of && so that the file is closed even when flushing failed.
        written = std::fclose(t.file) == 0 && written;
        t.file = nullptr;
        if (t.ok && !written) t.fail("cannot write " + t.tempPath + ": " + std::strerror(errno));
        if (t.ok && std::rename(t.tempPath.c_str(), t.path.c_str()) != 0)
            t.fail("cannot rename " + t.tempPath + " to " + t.path + ": " + std::strerror(errno));
        if (!t.ok) std::remove(t.tempPath.c_str());
    }

    // Gives the transfer to the main loop; the worker must not touch it afterwards. The closure
    // holds a reference, so the transfer outlives the worker if need be.
    void complete(std::shared_ptr<Transfer> t) {
        post_([t = std::move(t)] { t->deliver(*t); });
    }

    // On shutdown nothing is delivered; temporary files go.
    void abortRunning() {
        for (auto& [easy, t] : running_) {
            // Curl lets go first, so no callback can write to the stream closed below.
            release(*t);
            if (t->file) {
                std::fclose(t->file);
                std::remove(t->tempPath.c_str());
            }
        }
        running_.clear();
    }

    Post post_;
    const CurlLibrary* curl_ = nullptr;  // set once by the worker thread, under mutex_
    CURLM* multi_ = nullptr;             // likewise
    bool loaded_ = false;                // likewise, once the library's loading is over
    std::string unavailable_;            // why there is no library, once that is known
    std::thread thread_;                 // the owner's thread only
    std::mutex mutex_;
    bool stop_ = false;
    // Guarded by mutex_. What is still here when the worker stops is dropped without a report.
    std::vector<std::shared_ptr<Transfer>> incoming_;
    std::map<CURL*, std::shared_ptr<Transfer>> running_;  // worker thread only
};

// Rounds to whole milliseconds but not below 1, because curl reads a connect timeout of 0 as its
// own default. So 2.5 gives 2500, and 0 or 0.0004 gives 1.
long toMilliseconds(double seconds) { return std::max(1L, std::lround(seconds * 1000.0)); }

}  // namespace

// What the client, the downloaders and the network share; main loop only, except the worker.
struct CurlNetwork::Pipeline {
    Pipeline(Post post, Trace& trace, Log& log, NetLimits limits)
        : post(std::move(post)), deliveries(std::make_shared<Deliveries>(Deliveries{trace, log})), limits(limits) {}

    // Counts T as in flight and sends it to the worker, or, for an address that is not http or https,
    // delivers its failure at the next tick without sending it anywhere.
    void submit(std::shared_ptr<Transfer> t) {
        ++deliveries->inFlight;
        if (!isHttpAddress(t->url)) {
            t->fail("not an http or https address, not fetched");
            post([t] { t->deliver(*t); });
            return;
        }
        if (!worker) worker = Worker::launch(post);
        worker->start(std::move(t));
    }

    ~Pipeline() {
        if (worker) worker->stop();
    }

    Post post;
    std::shared_ptr<Deliveries> deliveries;
    NetLimits limits;
    std::shared_ptr<Worker> worker;  // started with the first transfer; it loads libcurl
};

namespace {

class CurlDownloader : public ReportingDownloader {
public:
    explicit CurlDownloader(std::weak_ptr<CurlNetwork::Pipeline> pipeline) : pipeline_(std::move(pipeline)) {}

    void createDownloadFileTask(const std::string& url, const std::string& path, const std::string& id) override {
        auto pipeline = pipeline_.lock();
        if (!pipeline) return;
        // The deliver closure takes this and not the pipeline. The pipeline owns the worker and
        // the worker holds transfers, so a pipeline reference inside one would form a cycle and
        // could keep the network alive.
        auto deliveries = pipeline->deliveries;
        deliveries->trace.event("download", {{"url", url}, {"path", path}});
        auto t = std::make_shared<Transfer>();
        t->download = true;
        t->url = url;
        t->path = path;
        t->limit = pipeline->limits.maxFileBytes;
        t->connectMs = toMilliseconds(pipeline->limits.connectSeconds);
        t->stallSeconds = pipeline->limits.stallSeconds;
        t->totalSeconds = pipeline->limits.totalSeconds;
        t->deliver = [deliveries, report = reporter(id)](Transfer& done) {
            if (!done.ok) deliveries->log.debug(kTag, "download " + done.url + " to " + done.path + " failed: " + done.error);
            deliveries->trace.event("download_done", {{"url", done.url}, {"path", done.path}, {"ok", done.ok}});
            // Lowered before the report, so the handler sees a count without this task and may
            // start another.
            --deliveries->inFlight;
            report(done.ok, done.url, done.path, done.error);
        };
        pipeline->submit(std::move(t));
    }

private:
    std::weak_ptr<CurlNetwork::Pipeline> pipeline_;
};

}  // namespace

// Builds GET transfers for the shared pipeline. It holds a plain reference, so the pipeline must
// outlive it.
class CurlNetwork::Client : public HttpClient {
public:
    explicit Client(Pipeline& pipeline)
        : pipeline_(pipeline), connectMs_(toMilliseconds(pipeline.limits.connectSeconds)) {}

    void get(const std::string& url, const std::string& tag, Handler handler) override {
        auto deliveries = pipeline_.deliveries;
        deliveries->trace.event("http_get", {{"url", url}, {"tag", tag}});
        auto t = std::make_shared<Transfer>();
        t->url = url;
        t->limit = pipeline_.limits.maxBodyBytes;
        // Copied into the transfer, so a later setConnectTimeout() leaves requests already made
        // alone.
        t->connectMs = connectMs_;
        t->stallSeconds = pipeline_.limits.stallSeconds;
        t->totalSeconds = pipeline_.limits.totalSeconds;
        t->deliver = [deliveries, tag, handler = std::move(handler)](Transfer& done) {
            if (!done.ok) deliveries->log.debug(kTag, "GET " + done.url + " failed: " + done.error);
            // The size is read here because the body is moved into the response below and would
            // then no longer be there to measure.
            deliveries->trace.event("http_done", {{"url", done.url}, {"ok", done.ok}, {"code", done.code},
                                                  {"bytes", done.body.size()}});
            --deliveries->inFlight;
            HttpResponse response{done.url, tag, done.ok, done.code, std::move(done.body), std::move(done.error)};
            if (handler) handler(response);
        };
        pipeline_.submit(std::move(t));
    }

    // Affects this client's later GETs; downloads keep the limit the network was made with.
    void setConnectTimeout(double seconds) override { connectMs_ = toMilliseconds(seconds); }

private:
    Pipeline& pipeline_;
    long connectMs_;
};

// The client is given *pipeline_, so pipeline_ has to be initialised first.
CurlNetwork::CurlNetwork(Post post, Trace& trace, Log& log, NetLimits limits)
    : pipeline_(std::make_shared<Pipeline>(std::move(post), trace, log, limits)),
      client_(std::make_unique<Client>(*pipeline_)) {}

CurlNetwork::~CurlNetwork() = default;

HttpClient& CurlNetwork::http() { return *client_; }

// The downloader keeps only a weak reference, so one still held by a screen does not keep the
// worker running.
std::shared_ptr<Downloader> CurlNetwork::makeDownloader() { return std::make_shared<CurlDownloader>(pipeline_); }

// Includes transfers that have ended but whose completion still waits in the main loop's queue.
size_t CurlNetwork::inFlight() const { return pipeline_->deliveries->inFlight; }

// The limits are copied into the factory, so it can be kept and called later, and each network it
// makes gets the same ones.
NetworkFactory curlNetwork(NetLimits limits) {
    return [limits](const NetworkHost& host) {
        return std::make_unique<CurlNetwork>(host.post, host.trace, host.log, limits);
    };
}

}  // namespace eng
