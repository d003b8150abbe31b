/*
 * Turns a URL or fallback HTML into a page of drawn text. open() starts the fetch, and the
 * response replaces the blocks in the page's Content and raises its version. The next draw() or
 * height() notices the new version in layout(), which wraps the blocks into lines; chunk() paints
 * those lines into textures as they scroll into view. create() has to succeed first, since ttf()
 * relies on the library being loaded.
 */
#include "engine/web/sdl/TextPages.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"
#include "engine/web/sdl/TextLibraries.h"

namespace eng {

namespace {
// Loaded by TextPages::create before any font exists.
const TtfLibrary& ttf() { return *loadTtf().value(); }
}  // namespace

// Shared by the backend and its pages, so the fonts stay open until the last of them goes. They
// must be closed before TTF_Quit shuts down the library under them.
struct TextPages::Fonts {
    TTF_Font* body = nullptr;
    TTF_Font* heading = nullptr;
    ~Fonts() {
        if (body) ttf().TTF_CloseFont(body);
        if (heading) ttf().TTF_CloseFont(heading);
        ttf().TTF_Quit();
    }
};

namespace {

const char* const kBodyFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kHeadingFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kBodySize = 18;
constexpr int kHeadingSize = 22;
constexpr int kMarginX = 18;
constexpr int kMarginY = 14;
constexpr int kBlockGap = 10;
// Rows per texture, so that a long page never asks for one texture taller than a renderer allows.
constexpr int kChunkRows = 1024;
constexpr Color kPaper{255, 255, 255, 255};
constexpr SDL_Color kInk{51, 51, 51, 255};

// The blocks a page has to show, filled in when its response arrives.
struct Content {
    std::vector<TextBlock> blocks;
    // Raised after each change of BLOCKS; without that layout() would keep the old lines and
    // textures.
    unsigned version = 0;
};

struct Line {
    std::string text;
    TTF_Font* font;
    int top;  // page rows from the top
};

int widthOf(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    ttf().TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// Greedy word wrap to MAX_WIDTH pixels; a word wider than that gets a line of its own.
std::vector<std::string> wrap(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> out;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        // The last word has no space after it, so the end is capped at the text's size: in "ab cd"
        // the words end at 2 and 5, and i = 6 stops the loop.
        size_t end = std::min(text.find(' ', i), text.size());
        std::string word = text.substr(i, end - i);
        i = end + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && widthOf(font, candidate) > maxWidth) {
            out.push_back(std::move(line));
            line = std::move(word);
        } else {
            line = std::move(candidate);
        }
    }
    if (!line.empty()) out.push_back(std::move(line));
    return out;
}

// Copies the rows of LINE's rendering that fall into the chunk starting at page row CHUNK_TOP.
void blitLine(const Line& line, int chunkTop, int width, int rows, std::vector<uint8_t>& rgba) {
    SDL_Surface* rendered = ttf().TTF_RenderUTF8_Blended(line.font, line.text.c_str(), kInk);
    if (!rendered) return;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return;
    SDL_LockSurface(argb);
    // Clipped at the page's right edge, because a word too wide to wrap would otherwise spill into
    // the next row of the buffer.
    const int cols = std::min(argb->w, width - kMarginX);
    for (int sy = 0; sy < argb->h; ++sy) {
        // A line may straddle two chunks: with its top at 1020 and the chunk at 1024, its first
        // four rows give -4 to -1 and are skipped here, having been drawn in the chunk before.
        const int row = line.top + sy - chunkTop;
        if (row < 0 || row >= rows) continue;
        const auto* src =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + sy * argb->pitch);
        uint8_t* dst = rgba.data() + (size_t(row) * size_t(width) + size_t(kMarginX)) * 4;
        for (int x = 0; x < cols; ++x, dst += 4) {
            const uint32_t p = src[x];
            dst[0] = uint8_t(p >> 16);
            dst[1] = uint8_t(p >> 8);
            dst[2] = uint8_t(p);
            dst[3] = uint8_t(p >> 24);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

class TextPage : public WebPage {
public:
    explicit TextPage(std::shared_ptr<TextPages::Fonts> fonts) : fonts_(std::move(fonts)) {}

    std::shared_ptr<Content> content() const { return content_; }

    void draw(Renderer& renderer, const Affine& world, Size size, float scroll, float alpha) override {
        drawQuad(renderer, nullptr, world, {0, 0, size.width, size.height}, 0, 0, 1, 1, kPaper, alpha);
        layout(size.width);
        const float top = scroll, bottom = std::min(scroll + size.height, float(height_));
        // Only chunks in view are visited: scroll 1500 on a view 640 high reaches row 2140 of a
        // long page, so chunks 1 and 2 are drawn.
        for (int c = int(top) / kChunkRows; c < int(chunks_.size()) && float(c * kChunkRows) < bottom; ++c) {
            const float chunkTop = float(c * kChunkRows);
            const float from = std::max(top, chunkTop), to = std::min(bottom, chunkTop + kChunkRows);
            const Texture* texture = chunk(renderer, size_t(c));
            if (!texture || to <= from) continue;
            const float rows = float(texture->height());
            // Page rows count down but the rectangle's y counts up from the bottom. With scroll
            // 1500 and height 640, chunk 1 shows rows 1500 to 2048 at y = 640 - 548 = 92, and
            // chunk 2 fills the 92 points below.
            const Rect rect{0, size.height - (to - scroll), size.width, to - from};
            drawQuad(renderer, texture, world, rect, 0, (from - chunkTop) / rows, 1, (to - chunkTop) / rows, Color{},
                     alpha);
        }
    }

    // Shares one cached layout with draw(), so asking for a different width throws away the
    // textures made for the other.
    float height(float width) override {
        layout(width);
        return float(height_);
    }

    std::string text() const override {
        std::string out;
        for (const TextBlock& block : content_->blocks) out += block.text + "\n";
        return out;
    }

private:
    // Lines for a page WIDTH points wide; done again only when the width or the content changed.
    void layout(float width) {
        const int pixels = std::max(1, int(std::lround(width)));
        // The initial width of -1 never matches, as pixels is at least 1, so the first call always
        // lays out.
        if (pixels == laidOutWidth_ && content_->version == laidOutVersion_) return;
        laidOutWidth_ = pixels;
        laidOutVersion_ = content_->version;
        lines_.clear();
        chunks_.clear();
        height_ = 0;
        if (content_->blocks.empty()) return;
        int y = kMarginY;
        for (const TextBlock& block : content_->blocks) {
            TTF_Font* font = block.kind == TextBlock::Kind::Heading ? fonts_->heading : fonts_->body;
            const std::string text = block.kind == TextBlock::Kind::Item ? "\u2022 " + block.text : block.text;
            // On a page narrower than both margins the limit is negative, and wrap() then puts
            // each word on its own line.
            for (std::string& line : wrap(font, text, pixels - 2 * kMarginX)) {
                lines_.push_back({std::move(line), font, y});
                y += ttf().TTF_FontLineSkip(font);
            }
            y += kBlockGap;
        }
        // The gap after the last block gives way to the bottom margin: two one-line blocks with a
        // line skip of 21 end at y = 76, making the page 80 high.
        height_ = y - kBlockGap + kMarginY;
        // Rounded up so that a partly filled last chunk counts: 2500 rows need three, the last
        // with 452.
        chunks_.resize(size_t((height_ + kChunkRows - 1) / kChunkRows));
    }

    // The texture of rows [index * kChunkRows, +kChunkRows), drawn when it first comes into view.
    const Texture* chunk(Renderer& renderer, size_t index) {
        // A texture that could not be made stays null here and is tried again at the next draw.
        if (chunks_[index]) return chunks_[index].get();
        const int top = int(index) * kChunkRows;
        const int rows = std::min(kChunkRows, height_ - top);
        std::vector<uint8_t> rgba(size_t(laidOutWidth_) * size_t(rows) * 4);
        // Empty pixels have zero alpha but carry the ink colour, so that smooth scaling does not
        // mix black into the edges of the letters.
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = kInk.r;
            rgba[i + 1] = kInk.g;
            rgba[i + 2] = kInk.b;
        }
        for (const Line& line : lines_) {
            const int lineRows = ttf().TTF_FontLineSkip(line.font);
            if (line.top + lineRows > top && line.top < top + rows) blitLine(line, top, laidOutWidth_, rows, rgba);
        }
        chunks_[index] = renderer.createTexture(laidOutWidth_, rows, rgba.data());
        return chunks_[index].get();
    }

    std::shared_ptr<TextPages::Fonts> fonts_;
    std::shared_ptr<Content> content_ = std::make_shared<Content>();
    int laidOutWidth_ = -1;
    unsigned laidOutVersion_ = 0;
    std::vector<Line> lines_;
    int height_ = 0;
    std::vector<std::shared_ptr<Texture>> chunks_;
};

void show(Content& content, const HttpResponse& response, const std::string& offlineHtml) {
    if (!response.ok)
        engine().log.debug("WebView", "could not load " + response.url + ": " +
                                          (response.error.empty() ? "status " + std::to_string(response.code)
                                                                  : response.error));
    content.blocks = pageBlocks(response, offlineHtml);
    ++content.version;
}

}  // namespace

std::vector<TextBlock> pageBlocks(const HttpResponse& response, const std::string& offlineHtml) {
    // A successful response never falls back to the offline HTML, even when its body yields no
    // blocks.
    if (response.ok) return htmlToBlocks(response.body);
    if (!offlineHtml.empty()) return htmlToBlocks(offlineHtml);
    return {{TextBlock::Kind::Paragraph, kPageFailedLine}};
}

Result<std::unique_ptr<TextPages>> TextPages::create() {
    using Created = Result<std::unique_ptr<TextPages>>;
    if (const auto& loaded = loadTtf(); !loaded) return Created::failure("no font renderer: " + loaded.error());
    if (ttf().TTF_Init() != 0) return Created::failure(std::string("no font renderer: ") + SDL_GetError());
    // Made only after TTF_Init has succeeded, because its destructor calls TTF_Quit. If one font
    // fails to open, that destructor also closes the other.
    auto fonts = std::make_shared<Fonts>();
    fonts->body = ttf().TTF_OpenFont(kBodyFont, kBodySize);
    fonts->heading = ttf().TTF_OpenFont(kHeadingFont, kHeadingSize);
    if (!fonts->body || !fonts->heading)
        return Created::failure(std::string("cannot open the page fonts: ") + SDL_GetError());
    return Created::success(std::unique_ptr<TextPages>(new TextPages(std::move(fonts))));
}

TextPages::~TextPages() = default;

std::unique_ptr<WebPage> TextPages::open(const std::string& url, const std::string& offlineHtml) {
    auto page = std::make_unique<TextPage>(fonts_);
    if (url.empty()) {
        page->content()->blocks = pageBlocks({}, offlineHtml);
        ++page->content()->version;
        return page;
    }
    // The request holds no claim on the page: if the page is gone when the response arrives, the
    // lock fails and the response is dropped.
    std::weak_ptr<Content> content = page->content();
    engine().net().http().get(url, "webview", [content, offlineHtml](const HttpResponse& response) {
        if (auto alive = content.lock()) show(*alive, response, offlineHtml);
    });
    return page;
}

}  // namespace eng
