#pragma once
// A text element: UTF-8 text (Spanish letters and signs included) in a
// TrueType font, size and colour, aligned in its rectangle. Line breaks in
// the text start new lines; with `wrap` on, long lines also break at the
// rectangle's width, set evenly (LineBreaking.h). The letters are drawn at
// the size they have on the device, so they stay sharp in a window of any
// size. A TextOutline on the same object draws an outline around them.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

struct SDL_Texture;

namespace engine::ui {

class Text : public Graphic {
public:
    static constexpr const char* kRegularFont = "fonts/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold.ttf";

    Text();
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // Font file under the asset root.
    const std::string& font() const { return font_; }
    void SetFont(std::string relativePath);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    Alignment alignment() const { return alignment_; }
    void SetAlignment(Alignment a);
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);

    // Size of the laid-out text in canvas units (wrapped at the current
    // width when `wrap` is on); zero when the font cannot be opened.
    Vec2 PreferredSize();

    void Paint(UiPainter& painter) override;

private:
    struct Rendered;
    void Invalidate();
    bool Render(UiPainter& painter, int wrapWidth, int pixelSize, int outlinePixels);

    std::string text_;
    std::string font_ = kRegularFont;
    int fontSize_ = 24;
    Alignment alignment_ = Alignment::UpperLeft;
    bool wrap_ = true;
    std::unique_ptr<Rendered> rendered_;
};

}  // namespace engine::ui
