#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::PointerEvent;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::PlayArea;

// Records the play area's events as "name@x,y".
struct PlayAreaLog {
    // The listeners keep a pointer to this log, so it must stay at the same address while the area
    // raises events; copying or moving it would leave them writing to the old object.
    explicit PlayAreaLog(PlayArea& area) {
        // Builds one listener per event kind. The name is captured by value because the returned
        // listener outlives this call.
        auto record = [this](const char* name) {
            return [this, name](const PointerEvent& e) { events.push_back({name, e}); };
        };
        area.onPointerDown.AddListener(record("down"));
        area.onPointerUp.AddListener(record("up"));
        area.onClick.AddListener(record("click"));
        area.onBeginDrag.AddListener(record("begin"));
        area.onDrag.AddListener(record("drag"));
        area.onEndDrag.AddListener(record("end"));
    }
    // Drops the event data, so a test can compare the order of events in one go and look up
    // positions through events by index.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }
    std::vector<std::pair<std::string, PointerEvent>> events;
};

class PointerRoutingTest : public ::testing::Test {
protected:
    PointerRoutingTest() {
        // Created before the button, which therefore lies on top and gets the pointer first where
        // the two overlap.
        area = &s.h.Create("PlayArea", &s.canvas->gameObject()).AddComponent<PlayArea>();
        auto& rt = s.Element("Button", {100, 100, 200, 80});
        image = &rt.gameObject().AddComponent<Image>();
        button = &rt.gameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        s.h.Frames(1);
    }

    zbtest::UiTestScene s;
    PlayArea* area = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PointerRoutingTest, ButtonClickReachesItsListenersOnlyWhileInteractable) {
    button->onClick.AddListener([this] { clicks += 10; });  // listeners run in order, all of them
    s.h.Tap({200, 140});
    // One tap runs both listeners: 1 from the fixture's and 10 from this one.
    EXPECT_EQ(clicks, 11);

    button->SetInteractable(false);
    s.h.Frames(1);
    EXPECT_EQ(button->look(), Button::Look::Disabled);
    EXPECT_FLOAT_EQ(image->tint().a, button->colors.disabled.a);
    s.h.Tap({200, 140});
    EXPECT_EQ(clicks, 11);

    button->SetInteractable(true);
    // Removes the fixture's listener as well, so the count stays at 11 although the button can be
    // pressed again.
    button->onClick.RemoveAllListeners();
    s.h.Tap({200, 140});
    EXPECT_EQ(clicks, 11);
}

TEST_F(PointerRoutingTest, APressAndReleaseInOneFrameClickOnce) {
    // A fast mouse click often reaches the game within a single frame.
    s.h.rt().input().InjectPointerMove({200, 140});
    // Press and release are both queued before any frame runs, so neither may be lost when they
    // are handled together. The spare frames would reveal a repeated click.
    s.h.rt().input().InjectPointerDown({200, 140});
    s.h.rt().input().InjectPointerUp({200, 140});
    s.h.Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, ButtonShowsPressedWhileHeldOverItAndClicksOnlyOnReleaseOverIt) {
    s.h.PointerDown({150, 120});
    EXPECT_EQ(button->look(), Button::Look::Pressed);
    EXPECT_EQ(image->tint(), button->colors.pressed);
    // The button ends at y 180, so the pointer is off it. The release there must not click, even
    // though the press began on the button.
    s.h.PointerMove({150, 400});  // slid off: no longer pressed-looking
    EXPECT_EQ(button->look(), Button::Look::Normal);
    s.h.PointerUp({150, 400});
    EXPECT_EQ(clicks, 0);

    s.h.PointerDown({150, 120});
    s.h.PointerMove({170, 130});  // moving on the button is still a click
    s.h.PointerUp({170, 130});
    EXPECT_EQ(clicks, 1);
    // The pressed tint is gone after the release, even with the pointer still over the button.
    EXPECT_EQ(image->tint(), button->colors.normal);
}

TEST_F(PointerRoutingTest, DragOnThePlayAreaGivesBeginDragAndDragWithThePointerPosition) {
    PlayAreaLog log(*area);
    // Four steps of (25, 12.5). The first is delivered both as the beginning of the drag and as a
    // drag, hence one "begin" but four "drag" entries.
    s.h.Drag({600, 300}, {700, 350}, 4);
    // Moves of 27.9 px each: the first passes the threshold, starting the
    // drag. The play area took its own drag, so the release still clicks.
    EXPECT_EQ(log.Names(),
              (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "drag", "up", "click", "end"}));
    const PointerEvent& begin = log.events[1].second;
    // Reports where the pointer was when the drag was recognised, one step in; the place of the
    // press is kept apart in pressPosition.
    EXPECT_EQ(begin.position, Vec2(625.f, 312.5f));
    EXPECT_EQ(begin.pressPosition, Vec2(600.f, 300.f));
    EXPECT_TRUE(begin.dragging);
    // World point through the camera: with none, a pixel per unit from the centre.
    EXPECT_EQ(begin.worldPosition, Vec2(625.f - 640.f, 312.5f - 360.f));
    // Index 5 is the fourth "drag", after "down", "begin" and three earlier ones. Its delta covers
    // just the last step, not the way from the press.
    const PointerEvent& last = log.events[5].second;
    EXPECT_EQ(last.position, Vec2(700.f, 350.f));
    EXPECT_EQ(last.delta, Vec2(25.f, 12.5f));
}

TEST_F(PointerRoutingTest, SmallMovesStayATapAndTheButtonOnTopShieldsThePlayArea) {
    PlayAreaLog log(*area);
    s.h.PointerDown({600, 300});
    // About 5.8 pixels from the press: sqrt(25 + 9).
    s.h.PointerMove({605, 303});  // inside the drag threshold
    s.h.PointerUp({605, 303});
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"down", "up", "click"}));

    log.events.clear();
    s.h.Tap({200, 140});  // on the button: the play area sees nothing
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(clicks, 1);

    // The press now falls through to the play area. The button does not click, since its image was
    // what caught the pointer for it.
    image->SetRaycastTarget(false);  // a button whose image lets the pointer through
    s.h.Tap({200, 140});
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, InactiveElementsAndHiddenCanvasesCatchNothing) {
    PlayAreaLog log(*area);
    button->gameObject().SetActive(false);
    s.h.Tap({200, 140});
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"down", "up", "click"}));
    // The play area is a child of the canvas, so it goes inactive too and the log keeps its three
    // entries from the tap before.
    s.canvas->gameObject().SetActive(false);
    s.h.Tap({200, 140});
    EXPECT_EQ(log.events.size(), 3u);
}

TEST_F(PointerRoutingTest, AScrollViewTakingTheDragCancelsTheClickOfAButtonInIt) {
    auto& view = s.Element("Scroll", {400, 100, 300, 300});
    view.gameObject().AddComponent<Image>();
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollView>();
    // The content is twice as high as the view and starts 300 below it, so their top edges meet at
    // y 400 and there is room to scroll up.
    auto& content = s.Element("Content", {0, -300, 300, 600}, &view.gameObject());
    scroll.SetContent(&content);
    scroll.horizontal = false;
    // On screen this is x 450 to 650 and y 200 to 300, with (550, 250) at its centre.
    auto& card = s.Element("Card", {50, 400, 200, 100}, &content.gameObject());
    card.gameObject().AddComponent<Image>();
    int cardClicks = 0;
    card.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++cardClicks; });
    s.h.Frames(1);

    s.h.Tap({550, 250});
    EXPECT_EQ(cardClicks, 1);
    // Drags 80 pixels straight up, the one direction pair left to the view. The card travels with
    // the content and stays under the pointer, so the release lands on it; the count stays at 1
    // because the scroll view took the drag, not because the pointer left the card.
    s.h.Drag({550, 250}, {550, 330}, 4);
    EXPECT_EQ(cardClicks, 1);
    EXPECT_GT(content.anchoredPosition().y, -300.f);  // the content followed
}

// Moves its element by a step in every frame's update.
struct Walker : engine::Component {
    void Update() override {
        auto* rt = engine::ui::RectTransform::Of(gameObject());
        rt->SetAnchoredPosition(rt->anchoredPosition() + Vec2{100.f, 0.f});
    }
};

TEST(InterfaceWithoutDrawingTest, LaysOutForInputOnlyAndStillRoutesPressesToWhereElementsStand) {
    for (const bool layoutForDrawing : {true, false}) {
        SCOPED_TRACE(layoutForDrawing ? "laid out for drawing too" : "laid out for input only");
        engine::testing::HarnessOptions options;
        options.layoutForDrawing = layoutForDrawing;
        zbtest::UiTestScene s(options);
        auto& rt = s.Element("Button", {100, 100, 200, 80});
        rt.gameObject().AddComponent<Image>();
        int clicks = 0;
        rt.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
        auto& walker = rt.gameObject().AddComponent<Walker>();
        s.h.Frames(1);  // moved to x 200 in the update
        // Placed before the move at the frame's input, after it only when drawn.
        EXPECT_FLOAT_EQ(rt.placement().screenBounds.x, layoutForDrawing ? 200.f : 100.f);
        s.ui().Layout();
        EXPECT_FLOAT_EQ(rt.placement().screenBounds.x, 200.f);
        walker.SetEnabled(false);
        // Pressed where it stands: the input's layout has placed it there.
        s.h.Tap({250.f, 140.f});
        EXPECT_EQ(clicks, 1);
        s.h.Tap({150.f, 140.f});
        EXPECT_EQ(clicks, 1) << "nothing is left where it stood before";
    }
}

}  // namespace
