// Packaged pictures by name from the asset root.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/graphics/SpriteLibrary.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Loads sprites by name from a temporary asset folder and checks sharing, refusals and log lines.
// The fixture writes good pictures, a broken one and one outside the art folder, and the tests ask
// the harness's library for them. The members depend on their order: the harness needs root, and
// library is a reference into the harness. All three exist before the constructor body writes the
// files, so the pictures must only be looked up later, on request.
class SpriteLibraryTest : public ::testing::Test {
protected:
    SpriteLibraryTest() {
        fs::create_directories(root / "art" / "deco");
        Image bomb(30, 20, {10, 20, 30, 255});
        EXPECT_TRUE(bomb.SavePng(root / "art" / "bomb_plain.png"));
        EXPECT_TRUE(Image(4, 4, {1, 2, 3, 255}).SavePng(root / "art" / "deco" / "tree.png"));
        // The file exists but its content cannot be decoded, unlike a name with no file behind it.
        std::ofstream(root / "art" / "broken.png") << "not a picture";
        // A picture outside the art folder that names must not reach.
        EXPECT_TRUE(Image(2, 2).SavePng(root / "secret.png"));
    }
    ~SpriteLibraryTest() override { fs::remove_all(root); }

    const fs::path root = fs::temp_directory_path() / ("zb_sprite_library_" + std::to_string(::getpid()));
    testing::Harness h{{.assetRoot = root}};
    SpriteLibrary& library = h.rt().System<SpriteLibrary>();
};

TEST_F(SpriteLibraryTest, LoadsOnceAndSharesThePicture) {
    const auto sprite = library.Get("bomb_plain");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name(), "bomb_plain");
    EXPECT_EQ(sprite->image()->Width(), 30);
    // Get was called without a scale or pivot, so these are its defaults: 50 pixels per unit and
    // the centre.
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 50.f);
    EXPECT_EQ(sprite->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(library.Get("bomb_plain"), sprite) << "the same sprite again";

    // A different scale or pivot needs a sprite of its own, but the picture is not loaded a second
    // time.
    const auto scaled = library.Get("bomb_plain", 100.f, {0.f, 0.f});
    EXPECT_NE(scaled, sprite);
    EXPECT_EQ(scaled->image(), sprite->image()) << "one picture for both";
    EXPECT_EQ(library.GetImage("bomb_plain").get(), sprite->image().get());
    EXPECT_NE(library.Get("deco/tree"), nullptr) << "pictures in sub-folders";
}

TEST_F(SpriteLibraryTest, MissingBrokenAndUnsafeNamesGiveNothingAndOneLogLineEach) {
    // The last four names break the naming rule, while the first two are well formed and fail only
    // on loading. Each name is asked for three times, yet may log only once.
    for (const char* name : {"nothing_here", "broken", "../secret", "/etc/passwd", "deco//tree", ""}) {
        EXPECT_EQ(library.Get(name), nullptr) << name;
        EXPECT_EQ(library.Get(name), nullptr) << name;
        EXPECT_EQ(library.GetImage(name), nullptr) << name;
    }
    EXPECT_EQ(h.LogCount("'nothing_here' is not available"), 1u);
    EXPECT_EQ(h.LogCount("'broken' is not available"), 1u);
    EXPECT_EQ(h.LogCount("not a plain relative name"), 4u) << "one line per unsafe name";
}

TEST(SpriteLibraryNameTest, OnlyPlainRelativeNamesAreAccepted) {
    for (const char* good : {"bomb", "deco/tree_2", "ui/star-empty", "a.b"})
        EXPECT_TRUE(SpriteLibrary::IsValidName(good)) << good;
    // Empty parts, dot parts, a leading or trailing slash, backslashes, spaces and line breaks are
    // all refused, while a dot inside a part, as in a.b, is fine.
    for (const char* bad : {"", "..", "a/../b", "./a", "a/", "/a", "a\\b", "a b", "a\n"})
        EXPECT_FALSE(SpriteLibrary::IsValidName(bad)) << bad;
}

}  // namespace
}  // namespace engine
