#pragma once
// Shows the bilingual label on its object in the game's language: on its
// first frame the label switches to its English text when the player's
// display language (the game state's `languageDetected`) is 1 (any other value shows the Spanish text, the one
// the label was built with or last given). The
// language is applied once per label; a label first shown after a language
// change gets the new language.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "support/PlayerPreferences.h"

namespace zb {

class MultiLangText;

class MultiLangTextController : public engine::Component {
public:
    static constexpr int kEnglish = PlayerPreferences::kEnglish;

    void Awake() override;
    void Start() override;

    // For labels whose content changes at run time: shows `englishText` in
    // English, `spanishText` otherwise. The label keeps the new pair, so a
    // label first shown after the call shows it too.
    void UpdateMLTexts(const std::string& spanishText, const std::string& englishText);
    // A check for content authors: logs an error naming the object when the
    // label's Spanish or English text is empty or only white space.
    void ValidateTexts();

    MultiLangText* text() const { return myMLText.Get(); }
    // The Spanish side of the pair the label shows: its text as built, or
    // the last pair given to UpdateMLTexts.
    std::string spanishText() const;

private:
    static bool InEnglish();

    engine::Ref<MultiLangText> myMLText;
    std::string spanish_;
    bool spanishKnown_ = false;  // set at the first frame or by UpdateMLTexts
};

}  // namespace zb
