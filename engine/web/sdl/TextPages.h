#pragma once
// The desktop's web pages: fetched with the engine's HTTP client, read as HTML into paragraphs
// (libxml2), laid out and drawn in DejaVu Sans with SDL2_ttf. A page that cannot be fetched shows one
// friendly line in its place.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/net/Network.h"
#include "engine/web/WebPage.h"
#include "engine/web/sdl/HtmlText.h"

namespace eng {

inline constexpr const char* kPageFailedLine = "The page could not be loaded. Please try again later.";

// What a page shows for RESPONSE: the text of its HTML, else that of OFFLINE_HTML, else the
// failed-load line.
std::vector<TextBlock> pageBlocks(const HttpResponse& response, const std::string& offlineHtml = {});

class TextPages : public WebBackend {
public:
    // The pages, or why the fonts cannot be opened.
    static Result<std::unique_ptr<TextPages>> create();
    ~TextPages() override;

    // Fetches URL with the engine's HTTP client (tag "webview"); an empty URL shows OFFLINE_HTML at once.
    std::unique_ptr<WebPage> open(const std::string& url, const std::string& offlineHtml) override;

    struct Fonts;

private:
    explicit TextPages(std::shared_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}
    std::shared_ptr<Fonts> fonts_;
};

}  // namespace eng
