#pragma once
// The drawing surface: a resizable window letterboxed to the 1280x720
// reference screen, or, headless, an offscreen surface drawn by SDL's software
// renderer. Both use the same SDL renderer calls, so the same drawing code
// serves both. In a browser without a GPU the page's window draws like the
// headless one, and each frame is put on the page's canvas.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

class BrowserCanvas;
class Input;
class Runtime;

class Display {
public:
    // `width` x `height` is the reference screen every drawing uses. Headless,
    // `outputWidth` x `outputHeight` (0: the same) is the surface's own size,
    // the reference screen letterboxed into it as a window of that size would
    // be (a test looks at a larger screen without a window).
    static std::unique_ptr<Display> Create(bool headless, int width, int height, const std::string& title,
                                           int outputWidth = 0, int outputHeight = 0);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    bool headless() const { return headless_; }
    // Logical size of the screen every drawing and pointer position uses.
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    // Window and device events become input events; quit, app pause (the
    // window minimised or hidden), focus and the fullscreen keys (F11,
    // Alt+Enter) go to the runtime.
    void PumpEvents(Input& input, Runtime& runtime);
    // While the window is hidden nothing is simulated or drawn: this waits
    // (idle, up to `maxMilliseconds`) for the next event and handles it.
    void WaitWhileHidden(Input& input, Runtime& runtime, int maxMilliseconds);
    bool hidden() const { return hidden_; }
    bool fullscreen() const { return fullscreen_; }
    // Full screen (a borderless window over the whole display), letterboxed
    // like the window; false if refused. Leaving it restores the window's
    // size and place.
    bool SetFullscreen(bool fullscreen);
    // While false, the person's pointer and keys do not reach the game (a
    // program is playing it); presses are still counted. Quitting, window
    // events and the fullscreen keys always work.
    void SetDeviceInputPassed(bool passed) { passInput_ = passed; }
    // Key presses and left clicks seen so far, passed on or not.
    uint64_t devicePresses() const { return devicePresses_; }
    void SetClearColor(Color color) { clear_ = color; }
    // While true, BeginFrame leaves the output as it is: the frame's drawing
    // is known to paint every pixel of it (set anew for every frame).
    void SetOutputCoveredByFrame(bool covered) { coveredByFrame_ = covered; }
    // Clears the output (unless the frame covers it), runs `draw` and shows
    // the result. A window drawn by the software renderer first rehearses
    // the frame (FrameRehearsal.h): a frame that would draw what the window
    // already shows is neither drawn nor presented again, and the window
    // keeps showing it. Headless displays and GPU renderers draw every frame.
    void DrawFrame(const std::function<void()>& draw);
    // Whether unchanged frames are left undrawn here.
    bool skipsUnchangedFrames() const { return skipsUnchanged_; }
    // Frames DrawFrame was asked for, and those it left undrawn.
    uint64_t framesAsked() const { return framesAsked_; }
    uint64_t framesUnchanged() const { return framesUnchanged_; }

    // In a window, reading the frame back is costly: ask before the frame
    // that should be captured. Headless frames can always be read.
    void RequestCapture() { captureRequested_ = true; }
    // The last drawn frame as RGBA bytes, top row first, at the output's size.
    std::vector<uint8_t> CaptureFrame() const;
    // Headless: the surface's size in device pixels; in a window, the
    // reference screen's (what CaptureFrame returns).
    int captureWidth() const { return surface_ ? outputWidth_ : width_; }
    int captureHeight() const { return surface_ ? outputHeight_ : height_; }
    bool SaveFrame(const std::string& pngPath) const;

private:
    Display() = default;
    void BeginFrame();
    void EndFrame();
    void SetHidden(bool hidden, Runtime& runtime);
    // Letterboxes the reference screen into the output's current size.
    void FitDrawingToOutput();
    // A window position of SDL's as a reference-screen point (y up).
    Vec2 PointerAt(int x, int y) const;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // drawn into: headless, or shown on the page's canvas
    std::unique_ptr<BrowserCanvas> canvas_;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<uint8_t> lastFrame_;
    bool headless_ = true;
    bool ownsVideo_ = false;
    bool captureRequested_ = false;
    bool hidden_ = false;
    bool fullscreen_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // the window's place before full screen
    bool passInput_ = true;
    uint64_t devicePresses_ = 0;
    int width_ = 1280;
    int height_ = 720;
    int outputWidth_ = 1280;  // the headless surface
    int outputHeight_ = 720;
    Color clear_ = Color::Black();
    bool coveredByFrame_ = false;
    bool skipsUnchanged_ = false;
    // The window must be drawn again whatever the rehearsal says (shown
    // again, exposed, resized).
    bool mustDraw_ = true;
    uint64_t shownDigest_ = 0;
    uint64_t framesAsked_ = 0;
    uint64_t framesUnchanged_ = 0;
};

}  // namespace engine
