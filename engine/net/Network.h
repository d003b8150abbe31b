#pragma once
// HTTP GET requests and file downloads. Transfers run on worker threads; every completion is delivered
// on the main loop's tick (through Engine::post). Only http and https addresses are fetched, redirects
// included; what a transfer may bring in is bounded, a stalled transfer times out and so does one that
// runs too long in all.
// Every call here is made on the main loop. Every GET and every download task is traced when asked
// for and when delivered, and is delivered exactly once, at a later tick: one that fails (a refused
// address included) with ok = false and one log line.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace eng {

struct HttpResponse {
    std::string url;
    std::string tag;
    bool ok = false;     // a 2xx answer whose whole body arrived
    long code = 0;       // HTTP status, 0 when no answer came
    std::string body;
    std::string error;   // why it failed, for the log
};

class HttpClient {
public:
    using Handler = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    // Sends a GET for URL marked TAG; HANDLER runs on the main loop when it completes or fails
    // (traced as http_get now, http_done when delivered).
    virtual void get(const std::string& url, const std::string& tag, Handler handler) = 0;
    // Seconds a later request may wait for the connection.
    virtual void setConnectTimeout(double seconds) = 0;
};

// Download tasks share one success and one error handler, the ones installed last.
class Downloader {
public:
    using Success = std::function<void(const std::string& url, const std::string& path, const std::string& id)>;
    using Error = std::function<void(const std::string& url, const std::string& path, const std::string& id,
                                     const std::string& message)>;
    virtual ~Downloader() = default;
    // Fetches URL into PATH: written to a temporary file, renamed to PATH only when whole; a failure
    // leaves PATH as it was. Traced as download now, download_done when delivered; the report goes
    // to the handlers installed at that time, with ID.
    virtual void createDownloadFileTask(const std::string& url, const std::string& path,
                                        const std::string& id = "") = 0;
    virtual void setOnFileTaskSuccess(Success handler) = 0;
    virtual void setOnTaskError(Error handler) = 0;
};

// A downloader that keeps its handlers apart from itself, so that a task delivered after the downloader
// is gone reports to no one, and one delivered after new handlers were installed reports to those.
class ReportingDownloader : public Downloader {
public:
    void setOnFileTaskSuccess(Success handler) final { handlers_->success = std::move(handler); }
    void setOnTaskError(Error handler) final { handlers_->error = std::move(handler); }

protected:
    using Report = std::function<void(bool ok, const std::string& url, const std::string& path,
                                      const std::string& message)>;
    // What a task with ID calls on the main loop when it is delivered.
    Report reporter(const std::string& id) const {
        return [handlers = std::weak_ptr<Handlers>(handlers_), id](bool ok, const std::string& url,
                                                                   const std::string& path,
                                                                   const std::string& message) {
            auto h = handlers.lock();
            if (!h) return;
            if (ok && h->success) h->success(url, path, id);
            if (!ok && h->error) h->error(url, path, id, message);
        };
    }

private:
    struct Handlers {
        Success success;
        Error error;
    };
    std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

class Network {
public:
    virtual ~Network() = default;
    // The shared client.
    virtual HttpClient& http() = 0;
    // A downloader of this network; once the network is gone its new tasks do nothing.
    virtual std::shared_ptr<Downloader> makeDownloader() = 0;
    // Transfers started and not yet delivered (what the runner's wait-net waits for).
    virtual size_t inFlight() const = 0;
};

// What a network needs of the engine it serves: POST hands a completion to the main loop (safe from
// any thread); TRACE and LOG are written on the main loop only.
struct NetworkHost {
    std::function<void(std::function<void()>)> post;
    Trace& trace;
    Log& log;
};

// Makes an engine's network once the engine's post queue, trace and log exist.
using NetworkFactory = std::function<std::unique_ptr<Network>(const NetworkHost&)>;

}  // namespace eng
