// The back key's stack: the showing entry of the highest layer gets the key
// (the latest among equals), hidden entries and entries of destroyed objects
// are passed over.

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/BackStack.h"

namespace {

TEST(BackStack, TheTopmostShowingEntryGetsTheKeyAndNoOther) {
    engine::testing::Harness h;
    engine::ui::BackStack& stack = h.rt().System<engine::ui::BackStack>();
    std::vector<std::string> heard;
    bool formShowing = true;
    engine::GameObject& screen = h.Create("Screen");
    engine::GameObject& menu = h.Create("Menu");
    engine::GameObject& form = h.Create("Form");
    engine::GameObject& overlay = h.Create("Overlay");
    stack.Add(screen, 0, nullptr, [&] { heard.push_back("screen"); });
    stack.Add(form, 200, [&] { return formShowing; }, [&] { heard.push_back("form"); });
    stack.Add(menu, 0, nullptr, [&] { heard.push_back("menu"); });
    stack.Add(overlay, 900, nullptr, [&] { heard.push_back("overlay"); });

    h.PressKey(SDLK_ESCAPE);
    EXPECT_EQ(heard, std::vector<std::string>{"overlay"});
    h.rt().Destroy(overlay);
    h.Frames(1);
    h.PressKey(SDLK_ESCAPE);
    formShowing = false;
    h.PressKey(SDLK_ESCAPE);
    EXPECT_EQ(heard, (std::vector<std::string>{"overlay", "form", "menu"})) << "the latest of equal layers";
    EXPECT_EQ(stack.Topmost(), &menu);
    h.PressKey(SDLK_a);
    EXPECT_EQ(heard.size(), 3u) << "other keys pass";
}

}  // namespace
