// Every label of every screen reads clearly, in both languages, on the
// reference screen (1280x720) and on a full-HD one (1920x1080): its letters
// stand out from what is drawn around them by a contrast ratio of at least
// 4.5 (relative luminance as for body text on the web), and no label's
// letters leave the panel, button or screen they sit on.
//
// How a label is measured, from the screen as drawn (device pixels):
// - Which pixels are its letters: the screen is drawn again with every
//   label's fill in black and then in a colour that names the label, their
//   outlines off. Pixels fully covered in both drawings are letters, and the
//   second drawing says whose; pixels partly covered (anti-aliased edges) are
//   neither letters nor surroundings. Letters hidden under something drawn
//   over them are not seen, so a label behind a panel is not measured.
// - The letters' colour: the drawn screen at the letters' pixels.
// - What surrounds them: the drawn screen in a band of two reference pixels
//   around the letters, outline included. The outline is a stroke at the
//   letters' edge; a reader sees the fill against that stroke and what lies
//   just past it, so both count, in proportion to the area they cover there.
//   A label without an outline is measured against the pixels beneath it.
// - Each label is cut into squares as high as its letters, and the worst
//   square counts (a star over one digit, a title across a border), as mean
//   luminances of the letters and of the band in that square.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Display.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "frontend/HomeController.h"
#include "frontend/LevelKeysController.h"
#include "frontend/LevelSelectionController.h"
#include "services/GPGController.h"
#include "services/LeaderboardOverlay.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/level/LevelEndings.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

constexpr float kMinimumContrast = 4.5f;
constexpr float kReferenceHeight = 720.f;
constexpr float kBandReference = 2.f;  // reference pixels around the letters
constexpr int kLeastLetterPixels = 12;  // fewer: the label is hidden (or a lone dot)

struct Viewing {
    const char* language;
    int width, height;
    std::string Name() const {
        return std::string(language) + " " + std::to_string(width) + "x" + std::to_string(height);
    }
};

const Viewing kViewings[] = {{"es", 1280, 720}, {"en", 1280, 720}, {"es", 1920, 1080}, {"en", 1920, 1080}};

engine::testing::HarnessOptions OptionsFor(const Viewing& viewing) {
    engine::testing::HarnessOptions options;
    options.display = true;
    options.language = viewing.language;
    options.outputWidth = viewing.width;
    options.outputHeight = viewing.height;
    return options;
}

// An sRGB component in linear light, from a table made once.
float Linear(uint8_t c) {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const float v = static_cast<float>(i) / 255.f;
            t[i] = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table[c];
}
float Luminance(const uint8_t* rgba) {
    return 0.2126f * Linear(rgba[0]) + 0.7152f * Linear(rgba[1]) + 0.0722f * Linear(rgba[2]);
}
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

bool HasLetters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\n' && c != '\t'; });
}

// A label seen on the screen, and its look to put back after the test drawings.
struct Label {
    engine::ui::Text* text;
    engine::Color color, tint;
    engine::ui::TextOutline* outline;
    bool outlined;
    std::string Describe() const {
        return "'" + text->gameObject().name() + "' (\"" + text->text().substr(0, 40) + "\")";
    }
};

std::vector<Label> ShownLabels(engine::Runtime& rt) {
    std::vector<Label> labels;
    for (engine::ui::Text* text : rt.FindObjectsOfType<engine::ui::Text>()) {
        if (!text->isActiveAndEnabled() || !text->gameObject().activeInHierarchy()) continue;
        if (!HasLetters(text->text()) || text->drawnColor().a <= 0.f) continue;
        auto* outline = text->gameObject().GetComponent<engine::ui::TextOutline>();
        labels.push_back({text, text->color(), text->tint(), outline, outline && outline->enabled()});
    }
    return labels;
}

// The colour that names label `i` in the second test drawing.
engine::Color KeyOf(size_t i) {
    return {1.f, (4.f + 8.f * static_cast<float>(i % 32)) / 255.f, (4.f + 8.f * static_cast<float>(i / 32)) / 255.f,
            1.f};
}
int LabelOfKey(const uint8_t* rgba) {
    const int g = (rgba[1] - 4 + 4) / 8, b = (rgba[2] - 4 + 4) / 8;
    return g + 32 * b;
}

// The letters' block of a label on screen, in reference pixels (origin
// bottom-left), as the text lays itself out in its rectangle.
engine::Rect LettersOnScreen(engine::ui::Text& text) {
    engine::ui::RectTransform& place = text.rectTransform();
    const engine::Vec2 size = text.PreferredSize();
    const engine::Rect box = place.rect();
    const engine::Vec2 align = engine::ui::AlignmentFraction(text.alignment());
    const engine::Rect block{box.x + (box.width - size.x) * align.x, box.y + (box.height - size.y) * align.y, size.x,
                             size.y};
    const auto corners = place.LocalRectToScreen(block);
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const engine::Vec2& c : corners) {
        left = std::min(left, c.x), right = std::max(right, c.x);
        bottom = std::min(bottom, c.y), top = std::max(top, c.y);
    }
    return {left, bottom, right - left, top - bottom};
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// What the label's letters must stay inside: the nearest clipping viewport
// around it, or the nearest picture (a panel, card or button) among its
// parents that lies under the label's centre (a caption beneath a button
// sits on the card, not on the button); else the screen.
std::pair<std::string, engine::Rect> HolderOf(engine::ui::Text& text) {
    const engine::Vec2 centre = text.rectTransform().placement().screenBounds.Center();
    for (engine::GameObject* up = text.gameObject().parent(); up; up = up->parent()) {
        const auto* place = engine::ui::RectTransform::Of(*up);
        if (!place || !place->placement().valid) continue;
        const engine::Rect bounds = place->placement().screenBounds;
        const auto* mask = up->GetComponent<engine::ui::RectMask>();
        if (mask && mask->enabled()) return {"the viewport '" + up->name() + "'", bounds};
        const auto* picture = up->GetComponent<engine::ui::Image>();
        const bool drawn = picture && picture->isActiveAndEnabled() && picture->sprite() && picture->drawnColor().a > 0.f;
        if (drawn && place->ContainsScreenPoint(centre)) return {"'" + up->name() + "'", bounds};
    }
    return {"the screen", engine::Rect{0.f, 0.f, 1280.f, kReferenceHeight}};
}

struct Drawing {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

Drawing Draw(engine::Runtime& rt) {
    rt.Redraw();
    return {rt.display()->CaptureFrame(), rt.display()->captureWidth(), rt.display()->captureHeight()};
}

// The faults of the screen as it is now, one line each; `measured` counts
// the labels seen.
std::vector<std::string> ReadabilityFaults(engine::Runtime& rt, size_t* measured) {
    std::vector<Label> labels = ShownLabels(rt);
    std::vector<std::string> faults;
    const Drawing shown = Draw(rt);
    for (const Label& l : labels) {
        l.text->SetTint(engine::Color::White());
        if (l.outline) l.outline->SetEnabled(false);
        l.text->SetColor(engine::Color::Black());
    }
    const Drawing black = Draw(rt);
    for (size_t i = 0; i < labels.size(); ++i) labels[i].text->SetColor(KeyOf(i));
    const Drawing keyed = Draw(rt);
    for (const Label& l : labels) {
        l.text->SetColor(l.color);
        l.text->SetTint(l.tint);
        if (l.outline) l.outline->SetEnabled(l.outlined);
    }
    rt.Redraw();

    const int w = shown.width, h = shown.height;
    const float scale = static_cast<float>(h) / kReferenceHeight;
    const int band = std::max(1, static_cast<int>(std::lround(kBandReference * scale)));
    // Per pixel: -2 background, -1 a letter's edge, else the label whose letter covers it.
    std::vector<int> owner(static_cast<size_t>(w) * h, -2);
    struct Extent {
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    };
    std::vector<Extent> extents(labels.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* k0 = black.At(x, y);
            const uint8_t* k1 = keyed.At(x, y);
            const int cover = k1[0] - k0[0];
            int& o = owner[static_cast<size_t>(y) * w + x];
            if (cover >= 251 && std::max({k0[0], k0[1], k0[2]}) <= 4) {
                const int id = LabelOfKey(k1);
                o = id < static_cast<int>(labels.size()) ? id : -1;
                if (o >= 0) {
                    Extent& e = extents[static_cast<size_t>(o)];
                    e.minX = std::min(e.minX, x), e.maxX = std::max(e.maxX, x);
                    e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
                    ++e.count;
                }
            } else if (cover > 5) {
                o = -1;
            }
        }
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        engine::ui::Text& text = *labels[i].text;
        // The letters' pixels, grouped in squares as high as the letters.
        const int side = std::max(4, static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale)));
        struct Square {
            double letters = 0, around = 0;
            int letterCount = 0, aroundCount = 0;
        };
        std::map<std::pair<int, int>, Square> squares;
        const auto [minX, minY, maxX, maxY, count] = extents[i];
        if (count < kLeastLetterPixels) continue;
        ++*measured;
        for (int y = std::max(0, minY - band); y <= std::min(h - 1, maxY + band); ++y) {
            for (int x = std::max(0, minX - band); x <= std::min(w - 1, maxX + band); ++x) {
                const int o = owner[static_cast<size_t>(y) * w + x];
                Square& s = squares[{(x - minX) / side, (y - minY) / side}];
                if (o == static_cast<int>(i)) {
                    s.letters += Luminance(shown.At(x, y));
                    ++s.letterCount;
                    continue;
                }
                if (o != -2) continue;
                bool near = false;
                for (int dy = -band; dy <= band && !near; ++dy) {
                    for (int dx = -band; dx <= band && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        near = nx >= 0 && ny >= 0 && nx < w && ny < h &&
                               owner[static_cast<size_t>(ny) * w + nx] == static_cast<int>(i);
                    }
                }
                if (!near) continue;
                s.around += Luminance(shown.At(x, y));
                ++s.aroundCount;
            }
        }
        float worst = 21.f;
        for (const auto& [at, s] : squares) {
            if (s.letterCount < kLeastLetterPixels || s.aroundCount < kLeastLetterPixels) continue;
            worst = std::min(worst, Contrast(static_cast<float>(s.letters / s.letterCount),
                                             static_cast<float>(s.around / s.aroundCount)));
        }
        if (worst < kMinimumContrast) {
            std::ostringstream line;
            line.precision(3);
            line << labels[i].Describe() << ": contrast " << worst << " at worst";
            faults.push_back(line.str());
        }
        const engine::Rect letters = LettersOnScreen(text);
        const auto [holderName, holder] = HolderOf(text);
        if (!Inside(letters, holder, 1.f)) {
            std::ostringstream line;
            line << labels[i].Describe() << ": letters " << letters.x << "," << letters.y << " " << letters.width
                 << "x" << letters.height << " leave " << holderName << " " << holder.x << "," << holder.y << " "
                 << holder.width << "x" << holder.height;
            faults.push_back(line.str());
        }
    }
    return faults;
}

void ExpectReadable(engine::Runtime& rt, const Viewing& viewing, const std::string& screen) {
    size_t measured = 0;
    // On request, each screen measured is also written as a picture into
    // that folder, to look at what the figures say.
    if (const char* folder = std::getenv("ZB_LABEL_CONTRAST_SHOTS")) {
        std::string name = screen + " " + viewing.Name() + ".png";
        std::replace(name.begin(), name.end(), ' ', '_');
        rt.Redraw();
        rt.display()->SaveFrame(std::string(folder) + "/" + name);
    }
    const std::vector<std::string> faults = ReadabilityFaults(rt, &measured);
    EXPECT_GT(measured, 0u) << screen << " (" << viewing.Name() << "): no label was seen";
    for (const std::string& fault : faults) ADD_FAILURE() << screen << " (" << viewing.Name() << "): " << fault;
}

TEST(LabelContrast, HomeScreenAndItsPanels) {
    for (const Viewing& viewing : kViewings) {
        SCOPED_TRACE(viewing.Name());
        FrontEnd f(OptionsFor(viewing));
        f.Load("HomeScene");
        f.h.Seconds(1.f);
        engine::Runtime& rt = f.rt();
        ExpectReadable(rt, viewing, "home");

        zb::LevelKeysController* keys = rt.FindObjectOfType<zb::LevelKeysController>();
        ASSERT_NE(keys, nullptr);
        keys->OpenKeyPanel();
        f.h.Seconds(1.f);
        ExpectReadable(rt, viewing, "key panel");
        keys->keyPanel->SetActive(false);

        engine::GameObject& newsletter = f.Object("Canvas/NewsletterPanel");
        newsletter.SetActive(true);
        f.h.Seconds(1.f);
        ExpectReadable(rt, viewing, "newsletter form");
        newsletter.SetActive(false);

        engine::GameObject& noBrowser = f.Object("Canvas/NoBrowserNotice");
        noBrowser.SetActive(true);
        f.h.Frames(2);
        ExpectReadable(rt, viewing, "no-browser sign");
        noBrowser.SetActive(false);

        zb::GPGController* services = zb::GPGController::gpgController();
        ASSERT_NE(services, nullptr);
        services->GetFullLeaderboardData();
        f.h.Seconds(1.f);
        auto* overlay = rt.FindObjectOfType<zb::LeaderboardOverlay>();
        ASSERT_TRUE(overlay && overlay->isOpen());
        ExpectReadable(rt, viewing, "leaderboard name form");
        services->ReportScore(289000);
        overlay->nameField()->SetText("Ana Tester");
        overlay->ConfirmName();
        f.h.Seconds(1.f);
        ExpectReadable(rt, viewing, "leaderboard");
    }
}

TEST(LabelContrast, BothLevelSelectionPanels) {
    for (const Viewing& viewing : kViewings) {
        SCOPED_TRACE(viewing.Name());
        FrontEnd f(OptionsFor(viewing));
        f.Load("LevelSelection");
        f.h.Seconds(1.f);
        ExpectReadable(f.rt(), viewing, "worlds panel");
        auto& ls = f.Controller<zb::LevelSelectionController>("LevelSelectionController");
        ls.SelectWorld({}, 1);
        f.h.Seconds(1.5f);
        ExpectReadable(f.rt(), viewing, "levels panel");
    }
}

// A level of world 1 over a test ground, 100 opaque pixels.
LevelScene OpenLevel(const Viewing& viewing, int number) {
    TestLevel level;
    level.level = number;
    return LevelScene(level, OptionsFor(viewing));
}

TEST(LabelContrast, ALevelItsGuideAndPause) {
    for (const Viewing& viewing : kViewings) {
        SCOPED_TRACE(viewing.Name());
        LevelScene s = OpenLevel(viewing, 1);
        ASSERT_TRUE(s.StepUntil([&] { return s.gc().guidePanel->activeSelf(); }, 6.f));
        s.h().Seconds(1.f);
        ExpectReadable(s.rt(), viewing, "guide");
        s.gc().guidePanel->SetActive(false);
        s.gc().ResetTimeScale();
        ASSERT_TRUE(s.WaitForHook());
        ExpectReadable(s.rt(), viewing, "level");
        s.gc().MenuPanel();
        s.h().Seconds(1.f);
        ExpectReadable(s.rt(), viewing, "pause");
    }
}

TEST(LabelContrast, SuccessFailureAndTheOffer) {
    for (const Viewing& viewing : kViewings) {
        for (const LevelEnding& ending : LevelEndings()) {
            SCOPED_TRACE(viewing.Name() + ", " + ending.screen);
            LevelScene s = OpenLevel(viewing, 5);
            ASSERT_TRUE(s.WaitForHook());
            zb::GameController& gc = s.gc();
            gc.SetNumOriginalPixels(100);
            gc.SetTargetSliderValue(100 - ending.destroyed);
            ASSERT_TRUE(SpendEveryBombUntilShown(s, ending));
            ExpectReadable(s.rt(), viewing, ending.screen);
        }
    }
}

}  // namespace
}  // namespace zbtest
