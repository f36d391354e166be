#pragma once
// The test harness: a headless, deterministic runtime with a fresh temporary
// data folder, and helpers to step time, drive the pointer and keys like a
// player, read log lines and grab the drawn frame.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine::testing {

struct HarnessOptions {
    bool display = false;  // an offscreen surface to draw into
    uint64_t seed = 12345;
    std::string language = "en";
    PointerDevice pointerDevice = PointerDevice::Mouse;
    bool echoLog = false;  // also print log lines to stderr
    std::filesystem::path assetRoot = ZB_ASSET_ROOT;
    std::filesystem::path dataFolder{};  // empty: a fresh temporary folder
    bool layoutForDrawing = true;        // RuntimeOptions::layoutForDrawing
    // The offscreen surface's size in device pixels (0: the 1280x720
    // reference screen); the screen is letterboxed into it like a window.
    int outputWidth = 0;
    int outputHeight = 0;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Runtime& rt() { return *runtime_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    GameObject& Create(std::string name, GameObject* parent = nullptr) {
        return runtime_->CreateObject(std::move(name), parent);
    }

    void Frames(int count) { runtime_->StepFrames(count); }
    void Seconds(float seconds) { runtime_->StepSeconds(seconds); }

    // Pointer in screen coordinates of the 1280x720 reference screen (origin
    // bottom-left). Each call queues the event for the next frame and steps it.
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    // Press at `from`, move to `to` in `steps` frames, release there.
    void Drag(Vec2 from, Vec2 to, int steps = 10, bool release = true);
    void Tap(Vec2 screen);
    // The key goes down in the next frame and up in the one after.
    void PressKey(int32_t key);

    bool LogContains(std::string_view fragment) const { return runtime_->log().Contains(fragment); }
    size_t LogCount(std::string_view fragment) const { return runtime_->log().Count(fragment); }
    std::vector<LogLine> LogLines() const { return runtime_->log().Lines(); }

    // The last drawn frame, RGBA, top row first, at the output's size (needs
    // display = true).
    std::vector<uint8_t> GrabFrame();
    // One pixel of the last frame, x from the left, y from the top.
    struct Rgba {
        uint8_t r, g, b, a;
    };
    Rgba PixelAt(int x, int y);

private:
    std::filesystem::path dataFolder_;
    bool ownsDataFolder_ = false;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace engine::testing
