#include "engine/ui/InputField.h"

#include <SDL2/SDL_keycode.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx; counting the others counts
// code points.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// The first `count` code points of `s`.
std::string_view Prefix(std::string_view s, size_t count) {
    size_t i = 0;
    for (size_t seen = 0; i < s.size(); ++i) {
        // Stops at the first byte of the character after the last wanted one, so no character is
        // split.
        if (!IsContinuation(static_cast<unsigned char>(s[i])) && seen++ == count) break;
    }
    return s.substr(0, i);
}
}  // namespace

void InputField::SetText(std::string text) {
    if (characterLimit > 0 && CodePoints(text) > static_cast<size_t>(characterLimit)) {
        text = std::string(Prefix(text, static_cast<size_t>(characterLimit)));
    }
    Change(std::move(text));
}

void InputField::Change(std::string text) {
    // Setting an equal text is silent, as when typing into a field already at its limit.
    if (text == text_) return;
    text_ = std::move(text);
    onValueChanged.Invoke(text_);
}

void InputField::OnUiClick(const PointerEvent&) {
    if (interactable && isActiveAndEnabled()) runtime().System<UiSystem>().Focus(this);
}

void InputField::OnDisable() {
    if (focused_) runtime().System<UiSystem>().Focus(nullptr);
}

void InputField::OnFocusChanged(bool focused) {
    // Must be read before focused_ is overwritten; only a change from focused to unfocused ends an
    // edit.
    const bool ended = focused_ && !focused;
    focused_ = focused;
    if (ended) onEndEdit.Invoke(text_);
}

void InputField::OnKey(int32_t key) {
    if (key == SDLK_BACKSPACE) {
        if (text_.empty()) return;
        size_t end = text_.size() - 1;
        while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
        Change(text_.substr(0, end));
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        runtime().System<UiSystem>().Focus(nullptr);
    }
}

void InputField::OnTextTyped(std::string_view typed) {
    std::string accepted;
    for (unsigned char c : typed) {
        // Bytes from 0x80 up pass, which keeps multi-byte characters whole.
        if (c >= 0x20 && c != 0x7F) accepted.push_back(static_cast<char>(c));  // no control characters
    }
    if (accepted.empty()) return;
    SetText(text_ + accepted);
}

void InputField::LateUpdate() {
    if (Text* t = textComponent_.Get()) {
        // A caret blinking twice a second (real time) while editing; while it
        // is off a space of about its width holds its place, so the text does
        // not shift as it blinks.
        const bool caretOn = std::fmod(runtime().time().unscaledTime, 1.0) < 0.5;
        t->SetText(!focused_ ? text_ : text_ + (caretOn ? "|" : " "));
        // A text longer than its box shows its end, where the typing is (the
        // box's mask, if any, hides the start).
        if (!t->wrap()) {
            const bool overflows = t->PreferredSize().x > t->rectTransform().size().x;
            t->SetAlignment(overflows ? Alignment::MiddleRight : ownAlignment_);
        }
    }
    if (Graphic* p = placeholder_.Get()) {
        if (p->gameObject().activeSelf() != text_.empty()) p->gameObject().SetActive(text_.empty());
    }
}

}  // namespace engine::ui
