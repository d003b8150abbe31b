/*
 * Answers GETs and download tasks with a failure, without opening a connection. A request is
 * traced at once, then a closure is posted to the main loop that logs, traces the end and reports
 * to the caller. The client, downloaders and closures meet in one Shared object; closures and
 * downloaders hold it weakly, so they fall silent once the network is gone.
 */
#include "engine/net/OfflineNetwork.h"

namespace eng {

namespace {
const char* const kTag = "Network";
const char* const kWhy = "no network";
}  // namespace

// What the client, the downloaders and the failures queued on the main loop share.
struct OfflineNetwork::Shared {
    NetworkHost host;
    size_t inFlight = 0;

    // Runs FAIL at the next tick, counting it in flight until then.
    void failLater(std::function<void()> fail) {
        // The posted closure must lower this count itself; nothing else does.
        ++inFlight;
        host.post(std::move(fail));
    }
};

namespace {

class OfflineDownloader : public ReportingDownloader {
public:
    explicit OfflineDownloader(std::weak_ptr<OfflineNetwork::Shared> shared) : shared_(std::move(shared)) {}

    void createDownloadFileTask(const std::string& url, const std::string& path, const std::string& id) override {
        auto shared = shared_.lock();
        if (!shared) return;
        shared->host.trace.event("download", {{"url", url}, {"path", path}});
        shared->failLater([s = std::weak_ptr(shared), report = reporter(id), url, path] {
            // The host's log and trace are reached only through this lock, so a closure that runs
            // after the network is destroyed touches neither.
            auto network = s.lock();
            if (!network) return;
            network->host.log.debug(kTag, "download " + url + " to " + path + " failed: " + kWhy);
            network->host.trace.event("download_done", {{"url", url}, {"path", path}, {"ok", false}});
            // Lowered before the report, so a handler that reads inFlight() no longer finds its
            // own task there, while a task it starts is counted.
            --network->inFlight;
            report(false, url, path, kWhy);
        });
    }

private:
    std::weak_ptr<OfflineNetwork::Shared> shared_;
};

}  // namespace

class OfflineNetwork::Client : public HttpClient {
public:
    explicit Client(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    void get(const std::string& url, const std::string& tag, Handler handler) override {
        shared_->host.trace.event("http_get", {{"url", url}, {"tag", tag}});
        shared_->failLater([s = std::weak_ptr(shared_), url, tag, handler = std::move(handler)] {
            auto network = s.lock();
            if (!network) return;
            network->host.log.debug(kTag, "GET " + url + " failed: " + kWhy);
            network->host.trace.event("http_done", {{"url", url}, {"ok", false}, {"code", 0}, {"bytes", 0}});
            --network->inFlight;
            // The handler may be empty; the request is still traced and counted.
            if (handler) handler(HttpResponse{url, tag, false, 0, "", kWhy});
        });
    }
    void setConnectTimeout(double) override {}

private:
    std::shared_ptr<Shared> shared_;
};

OfflineNetwork::OfflineNetwork(const NetworkHost& host)
    : shared_(std::make_shared<Shared>(Shared{host})), client_(std::make_unique<Client>(shared_)) {}

// Defined here because destroying client_ needs the complete Client type.
OfflineNetwork::~OfflineNetwork() = default;

HttpClient& OfflineNetwork::http() { return *client_; }

std::shared_ptr<Downloader> OfflineNetwork::makeDownloader() { return std::make_shared<OfflineDownloader>(shared_); }

size_t OfflineNetwork::inFlight() const { return shared_->inFlight; }

}  // namespace eng
