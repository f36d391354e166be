#pragma once
// TrueType fonts opened once per file and size, for every text of the run.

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

private:
    std::filesystem::path root_;
    bool ready_ = false;
    std::map<std::tuple<std::string, int, int>, _TTF_Font*> fonts_;  // owned; closed in the destructor
};

}  // namespace engine::ui
