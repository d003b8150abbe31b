#pragma once
// A network that reaches nothing: every GET and every download task is traced and then fails at the
// next tick (ok = false, one "Network" log line), as the contract of Network says. An engine made
// without a network has this one, so tests start no transfer thread unless they ask for one.
#include <memory>

#include "engine/net/Network.h"

namespace eng {

class OfflineNetwork : public Network {
public:
    explicit OfflineNetwork(const NetworkHost& host);
    ~OfflineNetwork() override;

    HttpClient& http() override;
    std::shared_ptr<Downloader> makeDownloader() override;
    size_t inFlight() const override;

    struct Shared;

private:
    class Client;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Client> client_;
};

}  // namespace eng
