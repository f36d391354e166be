// Window events as a desktop sends them, through SDL's dummy video driver:
// minimising pauses the app, the focus is reported, and the fullscreen keys
// switch the window and are remembered beside the save.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/Display.h"
#include "engine/app/DisplaySettings.h"
#include "engine/core/Runtime.h"

namespace {

namespace fs = std::filesystem;

// Both callbacks write to one list, so a test can check the order across pause and focus events as
// well as how often each arrived.
class AppEventRecorder : public engine::Component {
public:
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
    std::vector<std::string> events;
};

class WindowEvents : public ::testing::Test {
protected:
    // SDL reads the driver variable when its video part starts, so it must be set before
    // StartWindow builds a runtime. The process id in the folder name keeps test processes running
    // side by side apart, and clearing the folder first means no saved display choice from an
    // earlier run decides how the window opens.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        dataFolder_ = fs::temp_directory_path() / ("zb_window_events_" + std::to_string(::getpid()));
        fs::remove_all(dataFolder_);
        fs::create_directories(dataFolder_);
    }
    void TearDown() override {
        // The runtime goes first, while the driver variable and the data folder it was started
        // with still exist.
        runtime_.reset();
        unsetenv("SDL_VIDEODRIVER");
        fs::remove_all(dataFolder_);
    }

    // Ends the previous runtime before building the next, so two windows never exist at once. Both
    // use the same data folder, which is how a second call stands for a restart that finds the
    // saved settings. References and pointers taken from an earlier runtime are dead after this
    // call.
    engine::Runtime& StartWindow() {
        runtime_.reset();
        engine::RuntimeOptions options;
        options.headless = false;
        options.createDisplay = true;
        options.deterministic = true;
        options.echoLog = false;
        options.dataFolder = dataFolder_;
        runtime_ = std::make_unique<engine::Runtime>(options);
        return *runtime_;
    }

    // Only queues the event; nothing reacts until the next Step. The zeroed struct leaves the
    // window id at 0, so the event names no particular window.
    void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    // Queues a key press without a matching release. The modifier travels inside the event itself,
    // so Alt does not have to be pressed separately.
    void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    fs::path dataFolder_;
    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(WindowEvents, MinimisingPausesAndRestoringResumesOnceEach) {
    engine::Runtime& rt = StartWindow();
    engine::Display* display = rt.display();
    if (!display || display->headless()) GTEST_SKIP() << "SDL's dummy video driver is not available";
    rt.Step();  // the window's own start-up events (shown, hidden, shown...)
    ASSERT_FALSE(display->hidden());
    // Added only after the start-up step, so the window's own first events do not end up in the
    // recorded list.
    auto& recorder = rt.CreateObject("recorder").AddComponent<AppEventRecorder>();

    // One minimise arrives as two events, and either could be taken for the app going away.
    // Together they may give only one "pause"; the restored and shown pair below likewise gives
    // one "resume".
    Push(SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_WINDOWEVENT_HIDDEN);
    rt.Step();
    EXPECT_TRUE(display->hidden());
    Push(SDL_WINDOWEVENT_RESTORED);
    Push(SDL_WINDOWEVENT_SHOWN);
    rt.Step();
    EXPECT_FALSE(display->hidden());
    // Both focus changes fall into the same Step, so this also checks that neither is dropped or
    // merged with the other and that their order is kept.
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    rt.Step();
    // Six events were pushed and four are expected: the two pairs about visibility count once
    // each, the two focus events singly.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"pause", "resume", "blur", "focus"}));
}

TEST_F(WindowEvents, FullscreenKeysToggleTheWindowAndTheChoiceIsRemembered) {
    engine::Runtime& rt = StartWindow();
    engine::Display* display = rt.display();
    if (!display || display->headless()) GTEST_SKIP() << "SDL's dummy video driver is not available";
    rt.Step();
    ASSERT_FALSE(display->fullscreen());

    PushKey(SDLK_F11);
    rt.Step();
    EXPECT_TRUE(display->fullscreen());
    EXPECT_FALSE(rt.input().GetKeyDown(SDLK_F11)) << "the fullscreen key is the window's, not the game's";
    // Read straight after the toggle with the runtime still alive, so the choice must be on disk
    // by the end of that Step and not only at shutdown.
    EXPECT_TRUE(engine::DisplaySettings::Load(dataFolder_ / engine::DisplaySettings::kFileName).fullscreen);

    // Alt and Enter is the second toggle. It starts from fullscreen, so it must lead back to a
    // window, and like F11 it must stay hidden from the game's input.
    PushKey(SDLK_RETURN, KMOD_LALT);
    rt.Step();
    EXPECT_FALSE(display->fullscreen());
    EXPECT_FALSE(rt.input().GetKeyDown(SDLK_RETURN));
    PushKey(SDLK_RETURN);  // Enter alone is an ordinary key
    rt.Step();
    EXPECT_FALSE(display->fullscreen());
    EXPECT_TRUE(rt.input().GetKeyDown(SDLK_RETURN));

    // Leaves fullscreen on, because the restart below can only prove that the choice was
    // remembered if it differs from the windowed start seen at the top.
    PushKey(SDLK_F11);
    rt.Step();
    ASSERT_TRUE(display->fullscreen());
    // The next start opens fullscreen.
    engine::Runtime& again = StartWindow();
    // From here on only `again` may be used: StartWindow destroyed the first runtime, so `rt` and
    // `display` no longer refer to anything.
    ASSERT_NE(again.display(), nullptr);
    EXPECT_TRUE(again.display()->fullscreen());
}

// The contents cover an empty file, cut-off JSON, valid JSON that is not an object, a key holding
// the wrong type, and a bare null. In each case Load must return with fullscreen off instead of
// failing.
TEST(DisplaySettingsTest, DamagedOrForeignFilesGiveTheDefaults) {
    const fs::path file = fs::temp_directory_path() / ("zb_display_settings_" + std::to_string(::getpid()) + ".json");
    for (const char* content : {"", "{", "[true]", "{\"fullscreen\": \"yes\"}", "null"}) {
        {
            std::FILE* f = std::fopen(file.c_str(), "w");
            std::fputs(content, f);
            // Closing flushes the text to disk; Load opens the file by itself and could otherwise
            // find it still empty.
            std::fclose(f);
        }
        EXPECT_FALSE(engine::DisplaySettings::Load(file).fullscreen) << content;
    }
    // Saves over the last damaged file and reads it back. Without this, a Load that answered false
    // whatever the file held would pass the loop above.
    engine::DisplaySettings on;
    on.fullscreen = true;
    ASSERT_TRUE(on.Save(file));
    EXPECT_TRUE(engine::DisplaySettings::Load(file).fullscreen);
    fs::remove(file);
}

}  // namespace
