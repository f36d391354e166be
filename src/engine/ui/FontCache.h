#pragma once
// TrueType fonts opened once per file and size, for every text of the run.

#include <filesystem>
#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace engine::ui {

class FontCache {
public:
    explicit FontCache(std::filesystem::path assetRoot);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at `relativePath` under the asset root in `pointSize`, or
    // nullptr (logged once per file and size) when it cannot be opened.
    _TTF_Font* Get(const std::string& relativePath, int pointSize);

private:
    std::filesystem::path root_;
    bool ready_ = false;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;  // owned; closed in the destructor
};

}  // namespace engine::ui
