// The share button: the texts in both languages, one share call per press
// after the frame ends, the button's sound and event, and the desktop's
// e-mail address.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/Harness.h"
#include "services/Analytics.h"
#include "services/DesktopShareClient.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "services/ShareController.h"
#include "services/TestShareClient.h"
#include "services/TextSharing.h"
#include "state/EstadoJuego.h"
#include "tests/state/StateFields.h"

namespace zb {
namespace {

using engine::testing::Harness;

// Exercises the share button from press to share request with a client that records instead of
// sharing. ShareScene starts the game state, sets the language and only then creates the
// controller, because the controller composes its subject and body once. A press is answered at
// the end of its frame, so the tests run a frame before they read the client's requests. The last
// test needs no scene and checks the e-mail address alone.
constexpr const char* kStorePage = "https://store.example.org/apps/details?id=org.example.zimblebombs";

struct ShareScene {
    explicit ShareScene(int32_t language) {
        analytics = &Analytics::Of(h.rt()).Install<MemoryAnalyticsRecorder>();
        // The factory hands ownership of the client to the sharing service and keeps a plain
        // pointer for the test. That pointer stays null until the service asks for its client, and
        // must not outlive the scene.
        TextSharing::Of(h.rt()).SetClientFactory([this] {
            auto made = std::make_unique<TestShareClient>();
            client = made.get();
            return made;
        });
        state = &h.Create("EstadoJuego").AddComponent<EstadoJuego>();
        h.Frames(1);  // the state starts and detects the language; the test then sets its own
        zb::StateFields(*state).languageDetected = language;
        share = &h.Create("Share").AddComponent<ShareController>();
        h.Frames(1);
    }
    Harness h;
    MemoryAnalyticsRecorder* analytics = nullptr;
    EstadoJuego* state = nullptr;
    ShareController* share = nullptr;
    TestShareClient* client = nullptr;
};

TEST(Share, SpanishTextIsThreeLinesWithTheirSpacesAndEnglishSubjectHasNoSpace) {
    {
        // The inner block ends the Spanish scene, runtime included, before the English one is
        // built. Language 0 gives Spanish and 1 English.
        ShareScene spanish(0);
        EXPECT_EQ(spanish.share->subject, "¡Estoy jugando a Zimble Bombs!");
        // The spaces on both sides of each line break are part of the expected text.
        EXPECT_EQ(spanish.share->body,
                  std::string("¡Estoy jugando a Zimble Bombs! \n ¡Arraso con mis bolas zimbles! \n ") + kStorePage);
    }
    ShareScene english(1);
    EXPECT_EQ(english.share->subject, "Hey! I'm playing ZimbleBombs!");
    EXPECT_EQ(
        english.share->body,
        std::string("Hey! I'm playing ZimbleBombs! \n I'm destroying all with my zimble balls! \n ") + kStorePage);
    // Composed once: a later language change leaves them.
    zb::StateFields(*english.state).languageDetected = 0;
    english.h.Frames(2);
    EXPECT_EQ(english.share->subject, "Hey! I'm playing ZimbleBombs!");
}

TEST(Share, TwoQuickPressesMakeTwoShareCallsAtTheEndOfTheirFrames) {
    ShareScene s(1);
    // Both presses fall within one frame, so the two requests show that presses are neither merged
    // nor dropped.
    s.share->OnAndroidTextSharingClick();
    s.share->OnAndroidTextSharingClick();
    EXPECT_TRUE(s.client->requests.empty()) << "the share waits for the end of the frame";
    s.h.Frames(1);
    ASSERT_EQ(s.client->requests.size(), 2u);
    const ShareRequest& r = s.client->requests[0];
    EXPECT_EQ(r.action, "android.intent.action.SEND");
    EXPECT_EQ(r.type, "text/plain");
    EXPECT_EQ(r.subject, s.share->subject);
    EXPECT_EQ(r.text, s.share->body);
    EXPECT_EQ(r.chooserTitle, "Share via");
    EXPECT_EQ(s.analytics->Count("Clica Share"), 2u);
}

TEST(Share, TheDesktopNoticeShowsAfterACopyAndOffersTheEmail) {
    ShareScene s(1);
    engine::GameObject& notice = s.h.Create("Notice");
    // Starts hidden, so finding it active later can only come from the share.
    notice.SetActive(false);
    s.share->copiedNotice.Reset(&notice);
    s.client->outcome = ShareOutcome::CopiedToClipboard;
    s.share->OnAndroidTextSharingClick();
    s.h.Frames(1);
    EXPECT_TRUE(notice.activeSelf());
    s.share->SendByEmail();
    ASSERT_EQ(s.client->emails.size(), 1u);
    EXPECT_EQ(s.client->emails[0].second, s.share->body);
    // Sending the e-mail hides the notice at once; no frame has run since the check that it was
    // showing.
    EXPECT_FALSE(notice.activeSelf());

    // Shown again, this time with no e-mail sent, so only the time limit can hide it.
    s.share->OnAndroidTextSharingClick();
    s.h.Frames(1);
    s.h.Seconds(ShareController::kNoticeSeconds + 0.1f);
    EXPECT_FALSE(notice.activeSelf()) << "the notice goes away on its own";
}

TEST(Share, MailtoAddressPercentEncodesEveryReservedByteAndBreaksLinesWithCrLf) {
    // Traced: "!" becomes %21, the apostrophe %27 and a space %20. The line feed turns into the
    // pair %0D%0A, "&" into %26 and "=" into %3D, so neither can be taken for a field separator.
    // The "¡" is two bytes in UTF-8 and gives %C2%A1.
    EXPECT_EQ(DesktopShareClient::MailtoAddress("Hey! I'm", "a \n b&c=¡"),
              "mailto:?subject=Hey%21%20I%27m&body=a%20%0D%0A%20b%26c%3D%C2%A1");
}

}  // namespace
}  // namespace zb
