/*
 * Splits the text into paragraphs, and each paragraph into words that are joined again line by
 * line. Greedy finds how many lines the full width needs; Paragraph then searches for the smallest
 * width that needs no more.
 */
#include "engine/ui/LineBreaking.h"

#include <algorithm>

namespace engine::ui {

namespace {

// The parts are views into `text`, which must outlive them. Empty parts are kept, so a blank line
// between paragraphs survives.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

using Measure = std::function<int(std::string_view)>;

// Fills each line with as many words as fit in `width`.
std::vector<std::string> Greedy(const std::vector<std::string_view>& words, int width, const Measure& measure) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string_view word : words) {
        // True only for the first word, since words are never empty. A word starting a line is not
        // measured, so one that is too wide still gets its line.
        if (line.empty()) {
            line = word;
            continue;
        }
        std::string longer = line + ' ' + std::string(word);
        if (measure(longer) <= width) {
            line = std::move(longer);
        } else {
            lines.push_back(std::move(line));
            line = word;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> Paragraph(std::string_view paragraph, int maxWidth, const Measure& measure) {
    std::vector<std::string_view> words;
    for (const std::string_view w : Split(paragraph, ' ')) {
        // Dropping empty parts reduces runs of spaces to one and removes those at the ends.
        if (!w.empty()) words.push_back(w);
    }
    if (words.empty()) return {std::string()};
    std::vector<std::string> lines = Greedy(words, maxWidth, measure);
    if (lines.size() < 2) return lines;
    // The narrowest width that keeps the number of lines: no line can be
    // narrower than the widest word.
    int low = 0;
    for (const std::string_view w : words) low = std::max(low, measure(w));
    // With a word wider than maxWidth, low and high are equal and the search is skipped.
    int high = std::max(low, maxWidth);
    // Binary search, relying on a wider line never needing more lines. With one unit per
    // character, "aa bb cc dd" at width 8 breaks as 3 + 1 words; the search tries 5, 3 and 4 and
    // ends at 5, giving 2 + 2.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (Greedy(words, middle, measure).size() <= lines.size()) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return Greedy(words, high, measure);
}

}  // namespace

std::vector<std::string> BreakLines(std::string_view text, int maxWidth, const Measure& measure) {
    std::vector<std::string> lines;
    for (const std::string_view paragraph : Split(text, '\n')) {
        // Without a width the paragraph is kept exactly, repeated spaces included.
        if (maxWidth <= 0) {
            lines.emplace_back(paragraph);
            continue;
        }
        for (std::string& line : Paragraph(paragraph, maxWidth, measure)) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace engine::ui
