/*
 * Shows a bilingual label in the player's language. Awake finds the label, Start picks the version
 * to show, and UpdateMLTexts replaces both versions later. The label has one displayed text, which
 * English may overwrite, so the Spanish one is copied here first; spanishKnown_ tells whether that
 * copy exists.
 */
#include "support/MultiLangTextController.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/MultiLangText.h"
#include "support/PlayerPreferences.h"

namespace zb {

namespace {

bool IsWhiteSpace(uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The top bits of the first byte give the length: 0xE3 shifted right by 4 is 0xE, so three bytes.
// Continuation bytes (0x80 to 0xBF) match no case and give 0.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;  // not the start of a character
}

// Whether `text` (UTF-8) is empty or made only of white space.
bool IsBlank(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = SequenceLength(lead);
        if (length == 0 || i + length > text.size()) return false;  // broken text is not white space
        // The mask strips the length bits from the lead byte. For E3 80 80, 0xE3 & 0x0F is 3, and
        // two shifts by six bits make it 0x3000, a white space character.
        uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (!IsWhiteSpace(c)) return false;
        i += length;
    }
    return true;
}

}  // namespace

void MultiLangTextController::Awake() { myMLText.Reset(GetComponent<MultiLangText>()); }

bool MultiLangTextController::InEnglish() {
    const PlayerPreferences* preferences = PlayerPreferences::Current();
    return preferences && preferences->DisplayLanguage() == kEnglish;
}

void MultiLangTextController::Start() {
    MultiLangText* label = myMLText.Get();
    if (!label) {
        engine::Log::Warning("MultiLangTextController on '" + gameObject().name() + "' has no bilingual text");
        return;
    }
    if (!PlayerPreferences::Current()) {
        engine::Log::Warning("MultiLangTextController on '" + gameObject().name() + "': no game state, the text stays");
        return;
    }
    // UpdateMLTexts may have run before Start. The label could then already show English, and
    // copying it here would lose the Spanish text.
    if (!spanishKnown_) {
        spanish_ = label->text();
        spanishKnown_ = true;
    }
    label->SetText(InEnglish() ? label->englishText : spanish_);
}

void MultiLangTextController::UpdateMLTexts(const std::string& spanishText, const std::string& englishText) {
    // Looks the label up afresh instead of using myMLText, which is not set until Awake has run.
    MultiLangText* label = GetComponent<MultiLangText>();
    if (!label) return;
    spanish_ = spanishText;
    spanishKnown_ = true;
    label->englishText = englishText;
    label->SetText(InEnglish() ? englishText : spanishText);
}

std::string MultiLangTextController::spanishText() const {
    // Until the copy is taken, the label still shows the text set on the object, which is the
    // Spanish one.
    if (spanishKnown_) return spanish_;
    const MultiLangText* label = myMLText.Get();
    return label ? label->text() : std::string();
}

void MultiLangTextController::ValidateTexts() {
    const MultiLangText* label = GetComponent<MultiLangText>();
    if (!label) return;
    if (IsBlank(label->text()) || IsBlank(label->englishText)) {
        engine::Log::Error("El componente MLText <b>" + gameObject().name() +
                           "</b> Tiene algún texto vacío. \n Be multilingual my friend.");
    }
}

}  // namespace zb
