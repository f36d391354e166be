#pragma once
// TrueType fonts opened once per file and size, for every text of the run.
// Texts are drawn at the window's own size, so every window size asks for
// sizes of its own: the fonts no text has used lately are closed between
// frames once many are open.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;

namespace engine::ui {

class FontCache {
public:
    explicit FontCache(std::filesystem::path assetRoot);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at `relativePath` under the asset root in `pointSize`, or
    // nullptr (logged once per file and size) when it cannot be opened. With
    // `outline` > 0 it draws the glyphs' outlines, that many pixels thick.
    _TTF_Font* Get(const std::string& relativePath, int pointSize, int outline = 0);

    // Between frames (no caller holds a font from Get): when more than
    // kMaxOpenFonts are open, closes those not asked for since the last call.
    void Trim();
    size_t openFonts() const;

    static constexpr size_t kMaxOpenFonts = 48;

private:
    struct Entry {
        _TTF_Font* font = nullptr;  // owned; none when the file could not be opened (kept, so it is logged once)
        std::uint64_t lastUse = 0;
    };
    std::filesystem::path root_;
    bool ready_ = false;
    std::uint64_t generation_ = 0;
    std::map<std::tuple<std::string, int, int>, Entry> fonts_;
};

}  // namespace engine::ui
