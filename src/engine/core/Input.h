#pragma once
// Raw input of one frame: the pointer (mouse and the first touch are one
// pointer) and the keys. Events come from SDL or are injected by tests; the
// interface toolkit routes them to elements and colliders.
//
// Screen coordinates are logical pixels of the 1280x720 reference screen,
// origin at the bottom-left corner, y upwards (the window is letterboxed to
// that size, so the same point means the same thing at any window size).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class InputEventType : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };

struct InputEvent {
    InputEventType type;
    Vec2 position{};  // pointer events: screen position
    int32_t key = 0;  // key events: SDL keycode
    std::string_view Text() const { return {text, textLength}; }
    char text[32] = {};  // text events: UTF-8
    uint8_t textLength = 0;
};

class Input {
public:
    static constexpr Vec2 kReferenceSize{1280.f, 720.f};

    // Called by the frame loop: makes queued events this frame's events.
    void BeginFrame();
    void Queue(const InputEvent& event) { queued_.push_back(event); }

    // Injection helpers (tests, the autoplay player).
    void InjectPointerDown(Vec2 screen);
    void InjectPointerMove(Vec2 screen);
    void InjectPointerUp(Vec2 screen);
    void InjectKeyDown(int32_t key);
    void InjectKeyUp(int32_t key);

    const std::vector<InputEvent>& Events() const { return events_; }

    Vec2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return held_; }
    bool PointerPressedThisFrame() const { return pressedThisFrame_; }
    bool PointerReleasedThisFrame() const { return releasedThisFrame_; }

    bool GetKeyDown(int32_t key) const;  // went down in this frame
    bool GetKey(int32_t key) const;      // is held
    // The back key (Escape, or Android's back key) went down in this frame.
    bool BackKeyDown() const;

private:
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> events_;
    std::vector<int32_t> held_keys_;
    Vec2 pointer_{};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};

}  // namespace engine
