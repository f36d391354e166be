// The share button and the newsletter form on the home screen, tapped like a
// player: one tap, one share; the form opens, takes an address and closes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/InputField.h"
#include "services/NewsletterController.h"
#include "services/TestShareClient.h"
#include "services/TextSharing.h"
#include "support/SceneNames.h"
#include "tests/frontend/FrontEndFixture.h"

namespace zbtest {
namespace {

// One run through the home scene covers both features. A factory for the share client is installed
// first, then the scene is loaded, which is when the client gets made, and taps go to the
// settings, share and newsletter controls in turn. Results are read from the client's request
// list, the analytics count and the newsletter controller.
TEST(HomeShareAndNewsletter, OneTapSharesOnceAndTheFormOpensAndCloses) {
    FrontEnd f;
    zb::TestShareClient* client = nullptr;
    // The raw pointer is taken before ownership leaves the lambda, so the test can read the client
    // that the sharing service uses.
    zb::TextSharing::Of(f.rt()).SetClientFactory([&client] {
        auto made = std::make_unique<zb::TestShareClient>();
        client = made.get();
        return made;
    });
    f.Load(zb::scene_names::kHome);
    ASSERT_NE(client, nullptr);
    f.Tap(f.Object("Canvas/Buttons/SettingsButton"));
    f.h.Frames(2);
    EXPECT_TRUE(client->requests.empty()) << "another button does not share";
    f.Tap(f.Object("Canvas/ShareButton"));
    f.h.Frames(2);
    EXPECT_EQ(client->requests.size(), 1u);
    EXPECT_EQ(f.analytics->Count("Clica Share"), 1u);

    engine::GameObject& panel = *f.rt().Find("Canvas")->FindChild("NewsletterPanel");
    EXPECT_FALSE(panel.activeSelf());
    f.Tap(f.Object("Canvas/NewsletterButton"));
    f.h.Frames(1);
    ASSERT_TRUE(panel.activeSelf());
    engine::GameObject& field = f.Object("Canvas/NewsletterPanel/Card/EmailField");
    field.GetComponent<engine::ui::InputField>()->SetText("dana@example.org");
    // Setting the field's text is enough for the controller to hold the address; no send button is
    // tapped.
    EXPECT_EQ(f.Controller<zb::NewsletterController>("HomeServices").email,
              std::optional<std::string>("dana@example.org"));
    f.Tap(f.Object("Canvas/NewsletterPanel/Card/Close"));
    f.h.Frames(1);
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace zbtest
