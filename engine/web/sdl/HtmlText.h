#pragma once
// The readable text of an HTML page, as the desktop's text pages show it.
#include <string>
#include <vector>

namespace eng {

struct TextBlock {
    enum class Kind { Heading, Paragraph, Item };
    Kind kind = Kind::Paragraph;
    std::string text;  // UTF-8, runs of white space collapsed to one space, no leading or trailing space
    bool operator==(const TextBlock&) const = default;
};

// The blocks of HTML, in document order: one per heading, paragraph, list item or other block element
// (a line break also ends a block). The head, scripts and styles are left out, entities are decoded and
// broken markup is read as well as it can be. Text that is not HTML reads as paragraphs.
std::vector<TextBlock> htmlToBlocks(const std::string& html);

}  // namespace eng
