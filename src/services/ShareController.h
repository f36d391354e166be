#pragma once
// The share button: a press hands a short bilingual brag text with the
// game's store page to the platform's share sheet. On the desktop the text
// goes on the clipboard; a short notice says so and offers to open the
// e-mail program with it.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "services/ShareClient.h"

namespace zb {

class ShareController : public engine::Component {
public:
    static constexpr const char* kSubjectEnglish = "Hey! I'm playing ZimbleBombs!";
    static constexpr const char* kSubjectSpanish = "¡Estoy jugando a Zimble Bombs!";
    static constexpr const char* kBragEnglish = "I'm destroying all with my zimble balls!";
    static constexpr const char* kBragSpanish = "¡Arraso con mis bolas zimbles!";
    static constexpr const char* kSeparator = " \n ";
    static constexpr float kMenuClickVolume = 0.7f;
    static constexpr float kNoticeSeconds = 4.f;

    // --- set when the scene is built -------------------------------------
    // Shown (in unscaled time) when the desktop copied the text; holds the
    // button bound to SendByEmail.
    engine::Ref<engine::GameObject> copiedNotice;

    void Start() override;

    // Bound to the share button.
    void OnAndroidTextSharingClick();
    engine::Sequence ShareAndroidText();
    // Bound to the notice's e-mail button.
    void SendByEmail();

    // Composed on the first frame, in the language of that moment.
    std::string subject;
    std::string body;

private:
    engine::Sequence ShowCopiedNotice();

    std::unique_ptr<ShareClient> client_;
    engine::SequenceHandle notice_;
};

}  // namespace zb
