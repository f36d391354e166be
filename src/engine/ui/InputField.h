#pragma once
// A one-line text box. A click on it gives it the keyboard (SDL's text
// input, and the on-screen keyboard on a phone); typed text is added at the
// end, Backspace removes the last character, Return (or a press anywhere
// else) ends the editing. Every change of the text calls the value-changed
// listeners; the end of an edit calls the end-edit listeners.
//
// The text is shown by `textComponent` (with a caret while editing; a
// one-line text longer than its box is shown by its end); the `placeholder`
// graphic is shown while the text is empty.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Signal.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class InputField : public Component, public ClickHandler {
public:
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    // Maximum number of characters (code points); 0 for no limit.
    int characterLimit = 0;
    bool interactable = true;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool focused() const { return focused_; }

    void SetTextComponent(Text* text) {
        textComponent_.Reset(text);
        if (text) ownAlignment_ = text->alignment();
    }
    void SetPlaceholder(Graphic* placeholder) { placeholder_.Reset(placeholder); }

    void OnUiClick(const PointerEvent& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    // --- from the interface system while focused ---------------------------
    void OnFocusChanged(bool focused);
    void OnKey(int32_t key);
    void OnTextTyped(std::string_view typed);

private:
    void Change(std::string text);

    std::string text_;
    bool focused_ = false;
    Ref<Text> textComponent_;
    Alignment ownAlignment_ = Alignment::MiddleLeft;  // the text's, while it fits its box
    Ref<Graphic> placeholder_;
};

}  // namespace engine::ui
