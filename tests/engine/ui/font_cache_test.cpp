// Fonts stay open while texts use them, and the sizes a window left behind
// are closed between frames once many are open, without losing a font a
// text asks for again or logging a missing file twice.

#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include "engine/testing/Harness.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Text.h"

namespace {

using engine::ui::FontCache;

TEST(FontCache, ClosesFontsLeftBehindOnceManyAreOpenAndReopensThemOnDemand) {
    engine::testing::Harness h;  // the log
    FontCache fonts(ZB_ASSET_ROOT);
    const int sizes = static_cast<int>(FontCache::kMaxOpenFonts) + 12;
    for (int size = 10; size < 10 + sizes; ++size) ASSERT_NE(fonts.Get(engine::ui::Text::kRegularFont, size), nullptr);
    EXPECT_EQ(fonts.Get("fonts/NoSuchFont.ttf", 20), nullptr);
    fonts.Trim();  // the frame they were used in
    EXPECT_EQ(fonts.openFonts(), static_cast<size_t>(sizes));
    TTF_Font* kept = fonts.Get(engine::ui::Text::kBoldFont, 30, 2);  // in use this frame
    fonts.Trim();
    EXPECT_EQ(fonts.openFonts(), 2u);  // the outlined font and its plain twin
    EXPECT_EQ(fonts.Get(engine::ui::Text::kBoldFont, 30, 2), kept);
    TTF_Font* again = fonts.Get(engine::ui::Text::kRegularFont, 12);
    ASSERT_NE(again, nullptr);
    int w = 0, height = 0;
    EXPECT_EQ(TTF_SizeUTF8(again, "Año", &w, &height), 0);
    EXPECT_GT(w, 0);
    EXPECT_EQ(fonts.Get("fonts/NoSuchFont.ttf", 20), nullptr);
    EXPECT_EQ(h.LogCount("NoSuchFont.ttf' could not be opened"), 1u);
}

}  // namespace
