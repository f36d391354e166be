/*
 * Runs a deterministic, headless runtime and drives it through injected input. Drag and Tap are
 * built from the single pointer calls, each of which steps a frame, so a gesture spans several
 * frames. Captures read the runtime's display and come back empty or zero without one.
 */
#include "engine/testing/Harness.h"

#include <unistd.h>
#include <atomic>

#include "engine/app/Display.h"

namespace engine::testing {

namespace fs = std::filesystem;

namespace {
fs::path FreshTempFolder() {
    static std::atomic<int> counter{0};
    const fs::path p =
        fs::temp_directory_path() / ("zb-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    // Clears leftovers under a reused process id. Errors are ignored here, while a failing
    // create_directories throws.
    fs::remove_all(p, ec);
    fs::create_directories(p);
    return p;
}
}  // namespace

Harness::Harness(HarnessOptions options) {
    ownsDataFolder_ = options.dataFolder.empty();
    dataFolder_ = ownsDataFolder_ ? FreshTempFolder() : options.dataFolder;
    RuntimeOptions o;
    o.deterministic = true;
    o.headless = true;
    o.createDisplay = options.display;
    o.seed = options.seed;
    o.dataFolder = dataFolder_;
    o.language = options.language;
    o.pointerDevice = options.pointerDevice;
    o.assetRoot = options.assetRoot;
    o.echoLog = options.echoLog;
    o.layoutForDrawing = options.layoutForDrawing;
    o.outputWidth = options.outputWidth;
    o.outputHeight = options.outputHeight;
    runtime_ = std::make_unique<Runtime>(o);
}

Harness::~Harness() {
    // The runtime must go before its folder is deleted; as a member it would otherwise outlive
    // this body.
    runtime_.reset();
    if (ownsDataFolder_) {
        std::error_code ec;
        fs::remove_all(dataFolder_, ec);
    }
}

void Harness::PointerDown(Vec2 screen) {
    runtime_->input().InjectPointerDown(screen);
    Frames(1);
}

void Harness::PointerMove(Vec2 screen) {
    runtime_->input().InjectPointerMove(screen);
    Frames(1);
}

void Harness::PointerUp(Vec2 screen) {
    runtime_->input().InjectPointerUp(screen);
    Frames(1);
}

void Harness::Drag(Vec2 from, Vec2 to, int steps, bool release) {
    PointerDown(from);
    // Starts at 1 because the press already covers `from`: 4 steps give 0.25, 0.5, 0.75 and 1.
    // With zero steps the loop, and its division, is skipped.
    for (int i = 1; i <= steps; ++i)
        PointerMove(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    if (release) PointerUp(to);
}

void Harness::Tap(Vec2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

void Harness::PressKey(int32_t key) {
    runtime_->input().InjectKeyDown(key);
    Frames(1);
    // Stays queued until the caller steps again.
    runtime_->input().InjectKeyUp(key);
}

std::vector<uint8_t> Harness::GrabFrame() {
    Display* d = runtime_->display();
    return d ? d->CaptureFrame() : std::vector<uint8_t>{};
}

Harness::Rgba Harness::PixelAt(int x, int y) {
    const std::vector<uint8_t> f = GrabFrame();
    Display* d = runtime_->display();
    if (!d || f.empty()) return {0, 0, 0, 0};
    const int w = d->captureWidth();
    // Four bytes per pixel, row by row: at width 1280, pixel (2, 1) starts at byte 5128.
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    if (i + 3 >= f.size()) return {0, 0, 0, 0};
    return {f[i], f[i + 1], f[i + 2], f[i + 3]};
}

}  // namespace engine::testing
