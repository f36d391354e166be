// What the game asks of the platform: opening web addresses and closing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"

namespace {

namespace fs = std::filesystem;

// PATH holds only a folder of the test's own, with an `xdg-open` that ends
// with `exitCode` (none at all when negative), while the object lives.
class StandInOpener {
public:
    explicit StandInOpener(int exitCode)
        : folder_(fs::path(::testing::TempDir()) / ("zb-opener-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(exitCode + 1))),
          oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        if (exitCode >= 0) {
            const fs::path script = folder_ / "xdg-open";
            std::ofstream(script) << "#!/bin/sh\nexit " << exitCode << "\n";
            ::chmod(script.c_str(), 0755);
        }
        ::setenv("PATH", folder_.c_str(), 1);
    }
    ~StandInOpener() {
        ::setenv("PATH", oldPath_.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    fs::path folder_;
    std::string oldPath_;
};

// Asks until the opener's end is known (a stand-in ends at once).
engine::Application::Opening OpeningOnceEnded(engine::Application& app) {
    constexpr long kEnoughAsks = 100'000'000;
    for (long i = 0; i < kEnoughAsks && app.LastOpening() == engine::Application::Opening::Pending; ++i) {
        ::sched_yield();
    }
    return app.LastOpening();
}

// Whether a page opened is told from how the opener ended: a missing
// opener, or one that ends with an error (xdg-open's "no browser"), fails.
TEST(OpenURL, TheLastOpeningSaysWhetherTheOpenerHandedThePageOn) {
    using Opening = engine::Application::Opening;
    struct Case {
        const char* what;
        int exitCode;  // the stand-in opener's; negative: none on PATH
        Opening expected;
    };
    const Case cases[] = {
        {"the opener hands the page on", 0, Opening::Opened},
        {"the opener finds no browser", 3, Opening::Failed},
        {"there is no opener", -1, Opening::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandInOpener opener(c.exitCode);
        engine::Application app({.dataFolder = ::testing::TempDir() + "zb-app-test", .language = "en"});
        EXPECT_EQ(app.LastOpening(), Opening::None);
        EXPECT_EQ(app.OpenURL("https://www.example.org"), c.exitCode >= 0);
        EXPECT_EQ(OpeningOnceEnded(app), c.expected);
    }
    engine::Application headless({.dataFolder = ::testing::TempDir() + "zb-app-test", .language = "en", .headless = true});
    headless.OpenURL("https://www.example.org");
    EXPECT_EQ(headless.LastOpening(), Opening::Failed) << "without a window no page is opened";
}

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
