#pragma once
// Opens the maker's pages and the stores' pages (the home screen's web and
// games buttons, the promotion panel) in the browser, and shows a short
// notice when none opened: the address was refused, the opener could not be
// started (or the game runs without a window), or it ended with an error,
// such as having no browser to hand the page to. The notice is a scene
// object of the home screen's canvas; a scene without one only logs.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Runtime;
}

namespace zb {

class PageOpeningNotice : public engine::Component {
public:
    // An opener still at work after this long (real seconds) has handed the
    // page to a browser that stays in front of it: the page counts as open.
    static constexpr float kOpenerWait = 8.f;
    static constexpr float kNoticeSeconds = 4.f;

    // --- set when the scene is built -------------------------------------
    // Shown (in unscaled time) when no browser opened the page.
    engine::Ref<engine::GameObject> notice;

    // Opens `url` and lets the scene's notice follow how that went.
    static void OpenPage(engine::Runtime& runtime, const std::string& url);

    void OnDisable() override;

private:
    engine::Sequence Follow();

    engine::SequenceHandle following_;
};

}  // namespace zb
