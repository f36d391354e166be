// What the game asks of the platform: opening web addresses and closing.

#include <gtest/gtest.h>

#include "engine/core/Application.h"

namespace {

TEST(OpenURL, OnlyPlainWebAddressesAreHandedToTheOpener) {
    engine::Application app({.dataFolder = ::testing::TempDir() + "zb-app-test", .language = "en", .headless = true});
    struct Case {
        const char* address;
        bool accepted;
    };
    // Starting with a web scheme is not enough: an address holding a space or a line break is
    // refused too, as are other schemes, option-like text and an empty string.
    const Case cases[] = {
        {"https://www.example.org", true},
        {"http://example.org/games?id=1&x=2", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"https://example.org/ --new-window", false},
        {"https://example.org/\n", false},
        {"", false},
    };
    size_t opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        app.OpenURL(c.address);
        if (c.accepted) ++opened;
        // A refused address must leave the list as it was, so the expected count grows only on
        // accepted ones. Being fatal, this check also keeps back() from running on an empty list.
        ASSERT_EQ(app.openedUrls().size(), opened);
        if (c.accepted) {
            EXPECT_EQ(app.openedUrls().back(), c.address);
        }
    }
}

TEST(CloseRequest, ListenersRunInOrderBeforeTheAppQuits) {
    engine::Application app({.dataFolder = ::testing::TempDir() + "zb-app-test", .language = "en", .headless = true});
    std::string order;
    // Writes "Q" if quitting was already marked, so the expected "ab" proves both the order of the
    // listeners and that they run first.
    app.AddCloseListener([&] { order += app.quitRequested() ? "Q" : "a"; });
    app.AddCloseListener([&] { order += "b"; });
    app.RequestClose();
    EXPECT_EQ(order, "ab");
    EXPECT_TRUE(app.quitRequested());
}

}  // namespace
