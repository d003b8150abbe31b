/*
 * Turns HTML into a flat list of text blocks. htmlToBlocks parses the bytes with libxml2, and a
 * Collector walks the tree depth first, gathering text into one open block. Block elements and
 * line breaks close that block, inline elements let the text run on, and hidden elements are
 * skipped with all they contain. The blocks hold their own copies of the text, so they outlive the
 * parsed tree. Empty input, a missing library or a failed parse gives an empty list.
 */
#include "engine/web/sdl/HtmlText.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "engine/web/sdl/TextLibraries.h"

namespace eng {

namespace {

// The comparison is case-sensitive; lower-case names are enough because libxml2's HTML parser
// lowers tag names.
bool isOneOf(const char* name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [name](const char* n) { return std::strcmp(name, n) == 0; });
}

bool isHidden(const char* tag) {
    return isOneOf(tag, {"head", "script", "style", "noscript", "template", "iframe", "object", "svg"});
}

bool isBlock(const char* tag) {
    return isOneOf(tag, {"p", "div", "section", "article", "header", "footer", "main", "nav", "aside", "h1",
                         "h2", "h3", "h4", "h5", "h6", "li", "ul", "ol", "dl", "dt", "dd", "table", "tr",
                         "blockquote", "pre", "hr", "address", "figure", "figcaption", "form", "body"});
}

// The kind passes down to nested blocks: a paragraph inside a list item is still an Item, while a
// heading there becomes a Heading.
TextBlock::Kind kindOf(const char* tag, TextBlock::Kind inherited) {
    if (tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6' && tag[2] == 0) return TextBlock::Kind::Heading;
    if (std::strcmp(tag, "li") == 0) return TextBlock::Kind::Item;
    return inherited;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Walks the parsed tree, gathering text into the block that is open.
class Collector {
public:
    void visitChildren(xmlNode* parent, TextBlock::Kind kind) {
        for (xmlNode* n = parent->children; n; n = n->next) visit(n, kind);
    }
    std::vector<TextBlock> finish() {
        flush();
        return std::move(blocks_);
    }

private:
    void visit(xmlNode* n, TextBlock::Kind kind) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content) append(reinterpret_cast<const char*>(n->content), kind);
            return;
        }
        if (n->type != XML_ELEMENT_NODE || !n->name) return;
        const char* tag = reinterpret_cast<const char*>(n->name);
        if (isHidden(tag)) return;
        if (std::strcmp(tag, "br") == 0) {
            // Two breaks in a row add no empty block, since flush skips empty text.
            flush();
            return;
        }
        if (!isBlock(tag)) {
            visitChildren(n, kind);
            // Table cells read apart from their neighbours.
            if (isOneOf(tag, {"td", "th"})) pendingSpace_ = !text_.empty();
            return;
        }
        // Text before a nested block must be closed here, under its own kind. A list item holding
        // "one", a paragraph "two" and then "three" gives three Item blocks.
        flush();
        const TextBlock::Kind inner = kindOf(tag, kind);
        visitChildren(n, inner);
        flush();
    }

    void append(const char* text, TextBlock::Kind kind) {
        kind_ = kind;
        for (const char* c = text; *c; ++c) {
            if (isSpace(*c)) {
                // A space is only noted here and written once another character follows, so runs
                // shrink to one and spaces at either end of a block vanish: "  a \n b " becomes "a
                // b". The flag outlives the call, so a space ending one text node still separates
                // it from the next inline one.
                pendingSpace_ = !text_.empty();
                continue;
            }
            if (pendingSpace_) text_ += ' ';
            pendingSpace_ = false;
            text_ += *c;
        }
    }

    // Ends the open block, of the kind its text was gathered in.
    void flush() {
        if (!text_.empty()) blocks_.push_back({kind_, std::move(text_)});
        // A moved-from string has unspecified content, so it is cleared before the next block.
        text_.clear();
        pendingSpace_ = false;
    }

    std::vector<TextBlock> blocks_;
    std::string text_;
    TextBlock::Kind kind_ = TextBlock::Kind::Paragraph;
    bool pendingSpace_ = false;
};

}  // namespace

std::vector<TextBlock> htmlToBlocks(const std::string& html) {
    const XmlLibrary* xml = html.empty() ? nullptr : loadXml().value_or(nullptr);
    if (!xml) return {};
    xml->xmlInitParser();
    // The parser takes its length as an int, so anything beyond INT_MAX bytes is cut off.
    const int size = int(std::min<size_t>(html.size(), INT_MAX));
    auto freeDoc = [xml](xmlDoc* doc) { xml->xmlFreeDoc(doc); };
    std::unique_ptr<xmlDoc, decltype(freeDoc)> doc(xml->htmlReadMemory(
        html.data(), size, nullptr, nullptr,
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
        freeDoc);
    if (!doc) return {};
    Collector collector;
    // Only elements are entered at the top level, which passes over the doctype and comments.
    for (xmlNode* n = doc->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) collector.visitChildren(n, TextBlock::Kind::Paragraph);
    return collector.finish();
}

}  // namespace eng
