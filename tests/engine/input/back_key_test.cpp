#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"

namespace {

// Records in which frames a behaviour saw the back key go down.
class BackKeyProbe : public engine::Component {
public:
    void Update() override { seen.push_back(runtime().input().BackKeyDown()); }
    std::vector<bool> seen;
};

TEST(BackKeyTest, EscapeAndAndroidBackReadAsTheBackKeyForExactlyOneFrame) {
    for (const int32_t key : {static_cast<int32_t>(SDLK_ESCAPE), static_cast<int32_t>(SDLK_AC_BACK)}) {
        engine::testing::Harness h;
        auto& probe = h.Create("Controller").AddComponent<BackKeyProbe>();
        h.Frames(1);
        h.PressKey(key);  // down in one frame, up queued for the next
        h.Frames(3);
        EXPECT_EQ(probe.seen, (std::vector<bool>{false, true, false, false, false})) << key;
        EXPECT_FALSE(h.rt().input().GetKey(key));
    }
    engine::testing::Harness h;
    auto& probe = h.Create("Controller").AddComponent<BackKeyProbe>();
    h.PressKey(SDLK_SPACE);
    EXPECT_EQ(probe.seen, (std::vector<bool>{false}));
}

}  // namespace
