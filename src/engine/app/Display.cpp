#include "engine/app/Display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <string>

#include "engine/app/BrowserCanvas.h"
#include "engine/app/BrowserWebGl.h"
#include "engine/app/SoftwareGl.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/FrameRehearsal.h"
#include "engine/graphics/PictureFile.h"
#include "engine/graphics/SoftwareTargets.h"

namespace engine {

namespace {

// The GL driver's own name for itself when `renderer` draws through GL; empty
// for any other renderer (the context SDL made is current right after it
// creates the renderer).
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    const std::string name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return {};
    constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string{};
}

}  // namespace

std::unique_ptr<Display> Display::Create(bool headless, int width, int height, const std::string& title,
                                         int outputWidth, int outputHeight) {
    std::unique_ptr<Display> d(new Display());
    d->headless_ = headless;
    d->width_ = width;
    d->height_ = height;
    d->outputWidth_ = outputWidth > 0 ? outputWidth : width;
    d->outputHeight_ = outputHeight > 0 ? outputHeight : height;
    if (headless) {
        // Drawing goes to a plain surface through SDL's software renderer; no
        // video driver is needed at all.
        // ARGB8888 is the software renderer's native layout: its blits into it
        // take the fast paths (more than twice as fast as into RGBA32).
        d->surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, d->outputWidth_, d->outputHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!d->surface_) {
            Log::Error(std::string("offscreen surface failed: ") + SDL_GetError());
            return nullptr;
        }
        // Textures are sampled nearest here whatever an earlier window of the
        // process asked for (the hint is global and read when a texture is made).
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
        RegisterSoftwareTarget(d->renderer_, d->surface_);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("video start failed: ") + SDL_GetError());
            return nullptr;
        }
        d->ownsVideo_ = true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        d->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!d->window_) {
            Log::Error(std::string("window failed: ") + SDL_GetError());
            return nullptr;
        }
#ifdef __EMSCRIPTEN__
        // A browser whose WebGL draws on the processor (no GPU), or that has
        // no WebGL, is better served by the software renderer, asked of the
        // page before SDL makes a context (a canvas that holds a WebGL
        // context has no 2D one left). It draws as headless does, into a
        // surface of the reference size in the textures' own layout, which
        // EndFrame puts on the page's canvas; the window only brings the
        // page's events.
        if (const std::optional<std::string> gl = BrowserWebGlRenderer(); !gl || IsSoftwareGl(*gl)) {
            Log::Info(gl ? "display: the browser's WebGL draws on the processor (" + *gl +
                               "); drawing with the software renderer onto the page's canvas"
                         : "display: the page has no WebGL; drawing with the software renderer onto its canvas");
            d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (d->surface_) {
                d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
                RegisterSoftwareTarget(d->renderer_, d->surface_);
                d->canvas_ = std::make_unique<BrowserCanvas>();
            }
        }
#endif
        if (!d->renderer_)
            d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (d->renderer_ && !d->canvas_) {
            if (const std::string gl = GlRendererName(d->renderer_); IsSoftwareGl(gl)) {
                // No GPU: SDL's software renderer, presenting straight into
                // the window's own framebuffer rather than through GL.
                Log::Info("display: the GL driver draws on the processor (" + gl +
                          "); drawing with the software renderer");
                SDL_DestroyRenderer(d->renderer_);
                d->renderer_ = nullptr;
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            }
        }
        if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
        SDL_RendererInfo info{};
        if (d->renderer_ && SDL_GetRendererInfo(d->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
            // The window's framebuffer takes the drawings the engine writes
            // itself, as a headless surface does, and a frame that shows what
            // the window shows already is left undrawn.
            RegisterSoftwareWindow(d->renderer_, d->window_);
            d->skipsUnchanged_ = true;
        }
    }
    if (!d->renderer_) {
        Log::Error(std::string("renderer failed: ") + SDL_GetError());
        return nullptr;
    }
    // No picture larger than this renderer's largest texture is decoded.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d->renderer_, &info) == 0) {
        ActivePictureLimits().FitTextureSize(info.max_texture_width, info.max_texture_height);
    }
    // Letterboxing: everything draws in reference pixels, SDL scales and bars.
    SDL_RenderSetLogicalSize(d->renderer_, width, height);
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    return d;
}

Display::~Display() {
    if (skipsUnchanged_ && framesAsked_ > 0)
        Log::Info("display: " + std::to_string(framesUnchanged_) + " of " + std::to_string(framesAsked_) +
                  " frames were unchanged and not drawn again");
    ForgetSoftwareTarget(renderer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 Display::PointerAt(int x, int y) const {
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    if (canvas_) {
        // The window is the canvas as the page shows it, stretched over the
        // whole reference screen; SDL gives positions in its own units.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0) {
            fx *= static_cast<float>(width_) / static_cast<float>(w);
            fy *= static_cast<float>(height_) / static_cast<float>(h);
        }
    }
    return {fx, static_cast<float>(height_) - fy};
}

void Display::PumpEvents(Input& input, Runtime& runtime) {
    if (headless_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if ((e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) ||
            (e.type == SDL_KEYDOWN && !e.key.repeat)) {
            ++devicePresses_;
        }
        // The pointer the person plays with follows their last press: SDL
        // passes a touch screen's taps on as mouse presses of its touch id.
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            runtime.app().SetPointerDevice(e.button.which == SDL_TOUCH_MOUSEID ? PointerDevice::Touch
                                                                               : PointerDevice::Mouse);
        } else if (e.type == SDL_FINGERDOWN) {
            runtime.app().SetPointerDevice(PointerDevice::Touch);
        }
        // While a program plays, the person's pointer and keys are not passed
        // on; quitting, window events and the fullscreen keys still work.
        const bool live = passInput_;
        switch (e.type) {
            case SDL_QUIT: runtime.app().RequestClose(); break;
            case SDL_APP_WILLENTERBACKGROUND: SetHidden(true, runtime); break;
            case SDL_APP_DIDENTERFOREGROUND: SetHidden(false, runtime); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: SetHidden(true, runtime); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_EXPOSED:
                        mustDraw_ = true;
                        SetHidden(false, runtime);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: FitDrawingToOutput(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: runtime.SendApplicationFocus(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: runtime.SendApplicationFocus(true); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (live && e.button.button == SDL_BUTTON_LEFT)
                    input.InjectPointerDown(PointerAt(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (live && e.button.button == SDL_BUTTON_LEFT)
                    input.InjectPointerUp(PointerAt(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (live) input.InjectPointerMove(PointerAt(e.motion.x, e.motion.y));
                break;
            case SDL_KEYDOWN: {
                const bool altEnter = (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                                      (e.key.keysym.mod & KMOD_ALT) != 0;
                if (e.key.keysym.sym == SDLK_F11 || altEnter) {
                    // The fullscreen keys belong to the window, not to the game.
                    if (!e.key.repeat) runtime.ToggleFullscreen();
                    break;
                }
                if (live && !e.key.repeat) input.InjectKeyDown(e.key.keysym.sym);
                break;
            }
            case SDL_KEYUP:
                if (live) input.InjectKeyUp(e.key.keysym.sym);
                break;
            case SDL_TEXTINPUT: {
                if (!live) break;
                InputEvent t{InputEventType::Text};
                const size_t n = std::min(std::strlen(e.text.text), sizeof(t.text));
                std::memcpy(t.text, e.text.text, n);
                t.textLength = static_cast<uint8_t>(n);
                input.Queue(t);
                break;
            }
            default: break;
        }
    }
}

// Returns when an event arrives or the time is up, and pumps in both cases. A headless run does
// not wait at all, so this cannot be used to pace one.
void Display::WaitWhileHidden(Input& input, Runtime& runtime, int maxMilliseconds) {
    if (headless_) return;
    SDL_WaitEventTimeout(nullptr, maxMilliseconds);  // leaves the event queued for PumpEvents
    PumpEvents(input, runtime);
}

void Display::SetHidden(bool hidden, Runtime& runtime) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    runtime.SendApplicationPause(hidden);
    if (!hidden) {
        mustDraw_ = true;
        runtime.ResetFrameClock();
    }
}

bool Display::SetFullscreen(bool fullscreen) {
    if (headless_ || !window_) return false;
    if (fullscreen == fullscreen_) return true;
    // Full screen is a borderless window over the whole display rather than
    // a mode asked of the window manager: without one (a kiosk, a bare X
    // server) that request changes what the renderer believes the window's
    // size is, not the window, and the picture is drawn at the wrong scale.
    // Moving and sizing a window works with and without a manager.
    if (fullscreen) {
        SDL_Rect bounds{};
        const int displayIndex = SDL_GetWindowDisplayIndex(window_);
        if (displayIndex < 0 || SDL_GetDisplayBounds(displayIndex, &bounds) != 0) {
            Log::Warning(std::string("fullscreen could not be entered: ") + SDL_GetError());
            return false;
        }
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        SDL_RaiseWindow(window_);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w > 0 ? windowed_.w : width_, windowed_.h > 0 ? windowed_.h : height_);
        if (windowed_.w > 0) {
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        } else {
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    fullscreen_ = fullscreen;
    FitDrawingToOutput();
    return true;
}

void Display::FitDrawingToOutput() {
    if (!renderer_) return;
    mustDraw_ = true;
    // The letterbox is worked out from the output's size at this call: set
    // it again whenever that size may have changed.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
}

void Display::DrawFrame(const std::function<void()>& draw) {
    ++framesAsked_;
    if (skipsUnchanged_) {
        uint64_t digest = 0;
        {
            FrameRehearsal rehearsal(renderer_);
            rehearsal.digest().Add(coveredByFrame_ ? 1 : 0);
            rehearsal.digest().AddFloat(clear_.r);
            rehearsal.digest().AddFloat(clear_.g);
            rehearsal.digest().AddFloat(clear_.b);
            draw();
            // After the rehearsal: drawing may have sent pictures on.
            rehearsal.digest().Add(TexturesRevision());
            digest = rehearsal.digest().value();
        }
        if (!mustDraw_ && !captureRequested_ && digest == shownDigest_) {
            ++framesUnchanged_;
            return;
        }
        mustDraw_ = false;
        shownDigest_ = digest;
    }
    BeginFrame();
    draw();
    EndFrame();
}

void Display::BeginFrame() {
    if (coveredByFrame_) return;
    // SDL wants bytes, so each colour part must lie in 0..1 and is cut, not rounded: 0.5 becomes
    // 127. The output is cleared as opaque, whatever alpha the colour has.
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(clear_.r * 255.f), static_cast<Uint8>(clear_.g * 255.f),
                           static_cast<Uint8>(clear_.b * 255.f), 255);
    SDL_RenderClear(renderer_);
}

void Display::EndFrame() {
    if (surface_) {
        SDL_RenderFlush(renderer_);  // the surface now holds the finished frame
#ifdef __EMSCRIPTEN__
        if (canvas_) canvas_->Show(*surface_);
#endif
        return;
    }
    if (captureRequested_) {
        lastFrame_.resize(static_cast<size_t>(width_) * height_ * 4);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame_.data(), width_ * 4);
        captureRequested_ = false;
    }
    SDL_RenderPresent(renderer_);
}

std::vector<uint8_t> Display::CaptureFrame() const {
    if (!surface_) return lastFrame_;
    // The surface drawn into: the headless output's size, or the browser
    // canvas's reference size.
    const int width = surface_->w;
    const int height = surface_->h;
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(surface_);
    SDL_ConvertPixels(width, height, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, out.data(), width * 4);
    SDL_UnlockSurface(surface_);
    return out;
}

bool Display::SaveFrame(const std::string& pngPath) const {
    std::vector<uint8_t> frame = CaptureFrame();
    if (frame.empty()) return false;
    const int w = captureWidth();
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), w, captureHeight(), 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log::Error("could not write screenshot '" + pngPath + "': " + SDL_GetError());
    return ok;
}

}  // namespace engine
