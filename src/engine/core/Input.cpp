/*
 * Collects events in a queue and, once per frame, turns them into that frame's events and the
 * pointer and key state. The state is replayed from the events in order, so the queries change
 * only in BeginFrame, and anything queued later waits for the next frame.
 */
#include "engine/core/Input.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cstring>

namespace engine {

void Input::BeginFrame() {
    events_.clear();
    // Swapping with the cleared list empties the queue and lets both vectors keep reusing their
    // storage.
    events_.swap(queued_);
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    for (const InputEvent& e : events_) {
        switch (e.type) {
            case InputEventType::PointerDown:
                pointer_ = e.position;
                held_ = true;
                // Kept apart from held_ so that a quick tap is not lost: down and up in one frame
                // leave both frame flags true and held_ false.
                pressedThisFrame_ = true;
                break;
            case InputEventType::PointerMove: pointer_ = e.position; break;
            case InputEventType::PointerUp:
                pointer_ = e.position;
                held_ = false;
                releasedThisFrame_ = true;
                break;
            case InputEventType::KeyDown:
                // A repeated KeyDown adds no second entry, though GetKeyDown still reports it.
                if (!GetKey(e.key)) held_keys_.push_back(e.key);
                break;
            case InputEventType::KeyUp: std::erase(held_keys_, e.key); break;
            case InputEventType::Text: break;
        }
    }
}

void Input::InjectPointerDown(Vec2 screen) { Queue({InputEventType::PointerDown, screen}); }
void Input::InjectPointerMove(Vec2 screen) { Queue({InputEventType::PointerMove, screen}); }
void Input::InjectPointerUp(Vec2 screen) { Queue({InputEventType::PointerUp, screen}); }

void Input::InjectKeyDown(int32_t key) {
    InputEvent e{InputEventType::KeyDown};
    e.key = key;
    Queue(e);
}

void Input::InjectKeyUp(int32_t key) {
    InputEvent e{InputEventType::KeyUp};
    e.key = key;
    Queue(e);
}

bool Input::GetKeyDown(int32_t key) const {
    return std::any_of(events_.begin(), events_.end(),
                       [key](const InputEvent& e) { return e.type == InputEventType::KeyDown && e.key == key; });
}

bool Input::GetKey(int32_t key) const {
    return std::find(held_keys_.begin(), held_keys_.end(), key) != held_keys_.end();
}

bool Input::BackKeyDown() const { return GetKeyDown(SDLK_ESCAPE) || GetKeyDown(SDLK_AC_BACK); }

}  // namespace engine
