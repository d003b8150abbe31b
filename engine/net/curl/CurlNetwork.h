#pragma once
// The network on libcurl. One worker thread runs every transfer at once and posts each completion to
// the main loop; destroying the network aborts what still runs and joins that thread at once, or leaves
// it to end by itself if it is still loading libcurl (nothing is delivered then).
//
// Failures, each delivered with ok = false and one "Network" log line when delivered: an address that
// is not http or https (never sent to the worker), a redirect to any other scheme, a body or file
// larger than its limit, no byte for NetLimits::stallSeconds, not done within NetLimits::totalSeconds,
// a connection not made in time, a body shorter than its Content-Length, a non-2xx answer. A download
// goes to "PATH.part-XXXXXX" (kPartialMark) in PATH's
// folder (unique, so two tasks for one PATH do not mix) and is renamed to PATH only when whole; a
// failed one removes its temporary file and leaves PATH as it was.
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/net/Network.h"

namespace eng {

struct NetLimits {
    size_t maxBodyBytes = size_t{4} << 20;   // a GET's body
    size_t maxFileBytes = size_t{16} << 20;  // a downloaded file
    double stallSeconds = 10;                // a transfer bringing no byte for this long fails
    double totalSeconds = 120;               // a transfer still running this long after it started fails
    double connectSeconds = 10;              // connect time-out of downloads, and of GETs until set
};

class CurlNetwork : public Network {
public:
    // Hands a completion to the main loop (Engine::post); called from the worker thread.
    using Post = std::function<void(std::function<void()>)>;

    // TRACE and LOG are written on the main loop only, when a transfer starts or is delivered.
    CurlNetwork(Post post, Trace& trace, Log& log, NetLimits limits = {});
    ~CurlNetwork() override;
    CurlNetwork(const CurlNetwork&) = delete;
    CurlNetwork& operator=(const CurlNetwork&) = delete;

    HttpClient& http() override;
    // The downloader lives as long as its owners, but starts nothing once this network is gone.
    std::shared_ptr<Downloader> makeDownloader() override;
    size_t inFlight() const override;

    struct Pipeline;

private:
    class Client;
    std::shared_ptr<Pipeline> pipeline_;
    std::unique_ptr<Client> client_;
};

// The factory an engine is made with to run its transfers on libcurl within LIMITS.
NetworkFactory curlNetwork(NetLimits limits = {});

}  // namespace eng
