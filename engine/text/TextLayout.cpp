/*
 * Splits text into paragraphs at newlines and measures each resulting line with the given font.
 * With a positive maximum width, wrap() fills lines greedily, word by word, and falls back to
 * single characters for a word that is too wide. Both paths append to the same list, so lines come
 * out in reading order.
 */
#include "engine/text/TextLayout.h"

namespace engine {

namespace {
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The UTF-8 characters of a word, each as its own string.
std::vector<std::string> characters(const std::string& word) {
    std::vector<std::string> out;
    for (char c : word) {
        if (out.empty() || !isContinuationByte(c)) out.emplace_back();
        out.back() += c;
    }
    return out;
}

std::vector<std::string> words(const std::string& paragraph) {
    // Adjacent spaces give empty words, so wrap() puts back both spaces of "a  b" when it joins
    // the words.
    std::vector<std::string> out(1);
    for (char c : paragraph) {
        if (c == ' ') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}
}  // namespace

int TextLayout::width(const Font& font, const std::string& utf8) {
    return font.width(utf8);
}

std::vector<TextLine> TextLayout::lines(const Font& font, const std::string& utf8, int maxWidth) {
    std::vector<TextLine> out;
    size_t start = 0;
    while (true) {
        // Empty text gives one empty line, and a trailing newline adds an empty last line.
        size_t end = utf8.find('\n', start);
        std::string paragraph = utf8.substr(start, end == std::string::npos ? end : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (maxWidth > 0) {
            wrap(font, paragraph, maxWidth, out);
        } else {
            out.push_back({paragraph, width(font, paragraph)});
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

void TextLayout::wrap(const Font& font, const std::string& paragraph, int maxWidth,
                      std::vector<TextLine>& out) {
    std::string line;
    auto finishLine = [&] {
        out.push_back({line, width(font, line)});
        line.clear();
    };
    for (const std::string& word : words(paragraph)) {
        std::string candidate = line.empty() ? word : line + " " + word;
        if (width(font, candidate) <= maxWidth) {
            line = candidate;
            continue;
        }
        if (!line.empty()) finishLine();
        if (width(font, word) <= maxWidth) {
            line = word;
            continue;
        }
        for (const std::string& character : characters(word)) {
            // A line is finished only when it has content, so a character wider than maxWidth
            // still gets a line and the loop moves on. The word's tail stays in `line`, where the
            // next word can join it.
            if (!line.empty() && width(font, line + character) > maxWidth) finishLine();
            line += character;
        }
    }
    // The last line is still open here; for an empty paragraph this adds its blank line.
    finishLine();
}

}  // namespace engine
