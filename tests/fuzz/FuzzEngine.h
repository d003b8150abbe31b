/*
 * Makes the engine on the first call of engine() and hands the same one to each later input, so
 * state left by one input is still there for the next. Its network answers nothing: handlers given
 * to it are dropped, and only the addresses of download tasks are kept, for the caller to clear
 * and inspect.
 */
#pragma once
// The one engine every input of a fuzz target runs on: no pixels, no sound, no network (a network
// that records requests and download tasks and sends nothing), the game's assets as the asset root.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/headless/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/net/Network.h"
#include "engine/render/NullRenderer.h"
#include "engine/system/RecordingPlatform.h"

namespace fuzz {

class SilentHttp : public eng::HttpClient {
public:
    void get(const std::string&, const std::string&, Handler) override {}
    void setConnectTimeout(double) override {}
};

class SilentDownloader : public eng::Downloader {
public:
    void createDownloadFileTask(const std::string& url, const std::string&, const std::string&) override {
        urls.push_back(url);
    }
    void setOnFileTaskSuccess(Success) override {}
    void setOnTaskError(Error) override {}
    std::vector<std::string> urls;
};

// Each makeDownloader() call returns the same object, so urls gathers the tasks of whoever asked
// for a downloader.
class SilentNetwork : public eng::Network {
public:
    eng::HttpClient& http() override { return client; }
    std::shared_ptr<eng::Downloader> makeDownloader() override { return downloader; }
    size_t inFlight() const override { return 0; }
    SilentHttp client;
    std::shared_ptr<SilentDownloader> downloader = std::make_shared<SilentDownloader>();
};

inline eng::Engine& engine() {
    static std::unique_ptr<eng::Engine> made = [] {
        auto e = std::make_unique<eng::Engine>(
            std::make_unique<eng::NullRenderer>(), std::make_unique<eng::RecordingAudio>(),
            std::make_unique<eng::RecordingPlatform>(),
            [](const eng::NetworkHost&) -> std::unique_ptr<eng::Network> { return std::make_unique<SilentNetwork>(); });
        e->files.setAssetRoot(PUPPY_ASSETS_DIR);
        // The process id keeps fuzzers running side by side out of each other's files.
        e->files.setWritableFolder((std::filesystem::temp_directory_path() /
                                    ("puppy-fuzz-" + std::to_string(::getpid()))).string());
        return e;
    }();
    return *made;
}

// The length is passed on, so zero bytes inside the input do not cut the string short.
inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
