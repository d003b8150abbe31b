#pragma once
// A feed handler on any body: never a crash, and nothing fetched from an address that is not http or
// https.
#include <cstdlib>
#include <string>

#include "promotion/Promotion.h"
#include "tests/fuzz/FuzzEngine.h"

namespace fuzz {

inline bool webAddress(const std::string& url) {
    std::string lower;
    for (char c : url) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

inline void feed(const uint8_t* data, size_t size, void (Promotion::*handler)(const eng::HttpResponse&)) {
    engine();
    auto& downloads = *static_cast<SilentNetwork&>(engine().net()).downloader;
    downloads.urls.clear();
    Promotion& promotion = Promotion::shared();
    (promotion.*handler)({"http://feeds.test/feed.xml", "Get Response", true, 200, text(data, size), ""});
    for (const std::string& url : downloads.urls)
        if (!webAddress(url)) std::abort();
}

}  // namespace fuzz
