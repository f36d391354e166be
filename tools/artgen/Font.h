#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Mask.h"

namespace artgen {

// A TrueType font at one pixel size that renders text into coverage masks.
class Font {
public:
    // Null (with `error` filled) when the file cannot be opened.
    static std::unique_ptr<Font> open(const std::filesystem::path& file, int pixelSize, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The text's coverage, cropped to its inked pixels; empty for empty text.
    Mask render(const std::string& text) const;
    // The text's coverage on a full line: every line has the font's height
    // and the same baseline, so letters rendered alone line up.
    Mask renderLine(const std::string& text) const;
    // Width in pixels the text advances the pen.
    int advance(const std::string& text) const;

private:
    struct Handle;
    explicit Font(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

}  // namespace artgen
