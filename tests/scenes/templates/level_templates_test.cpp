// Level templates built from their data files: what a level's root carries,
// which records are refused, and that every shipped level can be played.

#include "scenes/templates/LevelTemplates.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bombs/GroundScript.h"
#include "bombs/LevelContent.h"
#include "bombs/LevelGround.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/testing/Harness.h"
#include "state/LevelTemplates.h"
#include "support/TweenyController.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

// An asset root holding a few level files and the pictures they name.
class LevelFiles {
public:
    // Builds the folder afresh for each test. The process id and the test's name are part of the
    // path, so tests running at the same time do not share files, and leftovers under the same
    // path are removed first.
    LevelFiles() {
        root_ = fs::temp_directory_path() / ("zb-level-templates-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Levels");
        fs::create_directories(root_ / "art");
        // A new image starts fully transparent. Painting rows 0 to 9 of 20 makes the lower half of
        // the array solid and leaves the rest clear, which gives a ground with something to
        // destroy.
        engine::Image ground(40, 20);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 40; ++x) ground.SetPixel(x, y, {140, 100, 60, 255});
        ground.SavePng(root_ / "Levels/Level-1-1.png");
        // The same size as the good ground but without an opaque pixel, for the tests of a ground
        // that cannot be played.
        engine::Image(40, 20).SavePng(root_ / "Levels/Clear.png");
        engine::Image(10, 10, {200, 50, 50, 255}).SavePng(root_ / "art/deco_rock.png");
    }
    ~LevelFiles() {
        // With an error code passed in, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void Write(const std::string& name, const nlohmann::json& record) const {
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement. The name given here, without its extension, is the name the loaded template
        // carries.
        std::ofstream(root_ / "Levels" / (name + ".json")) << record.dump();
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// Returns a new valid record on each call, so a test can spoil one field of its own copy. The
// first decoration is solid and doubled in size; the second leaves out both settings and so
// exercises their defaults.
nlohmann::json Record() {
    return {{"ground", "Levels/Level-1-1.png"},
            {"position", {2.5f, -1.f}},
            {"levelBombs", {"GhostBomb", "Bomb", "PurpleBomb"}},
            {"decorations",
             {{{"image", "art/deco_rock.png"}, {"position", {2.f, -1.2f}}, {"scale", 2.0}, {"solid", true}},
              {{"image", "art/deco_rock.png"}, {"position", {3.f, -1.2f}}}}}};
}

TEST(LevelTemplates, ANewLevelFileIsFoundAndBuildsItsGround) {
    // Declared before the harness and therefore destroyed after it, so the asset root exists for
    // as long as the runtime does.
    LevelFiles files;
    files.Write("Level-1-1", Record());
    engine::testing::Harness h({.assetRoot = files.root()});
    // The builder is installed before the levels are loaded; the templates are instantiated only
    // later.
    InstallLevelBuilder(h.rt());
    const std::vector<engine::Template> levels = LevelTemplates::Of(h.rt()).LoadAll();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].fields["levelBombs"][2], "PurpleBomb") << "the bombs are read from the template itself";

    engine::GameObject& container = h.Create("LevelsContainer");
    // Keeping the template's placement is what lets the record's position survive being put under
    // a parent. The container has not been moved, so the world position is the record's own 2.5,
    // -1.
    engine::GameObject& level =
        h.rt().Instantiate(levels[0], {.parent = &container, .keepTemplateLocalPlacement = true});
    EXPECT_EQ(level.transform().position().xy(), (engine::Vec2{2.5f, -1.f}));

    const GroundScript* ground = level.GetComponent<GroundScript>();
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->baseTexture, nullptr);
    EXPECT_EQ(ground->baseTexture->Width(), 40);
    // Row 3 is among the painted rows 0 to 9, so the pixel must be fully opaque.
    EXPECT_EQ(ground->baseTexture->GetPixel(3, 3).a, 255);
    EXPECT_EQ(ground->levelBombs, (std::vector<std::string>{"GhostBomb", "Bomb", "PurpleBomb"}));
    EXPECT_NE(level.GetComponent<engine::SpriteRenderer>(), nullptr);
    ASSERT_TRUE(ground->visibleTexture);
    EXPECT_NE(&ground->visibleTexture->gameObject(), &level) << "a second renderer";
    EXPECT_TRUE(ground->efectoTrozos.has_value());

    ASSERT_TRUE(ground->blurredStarsContainer);
    const engine::Transform& stars = ground->blurredStarsContainer->transform();
    EXPECT_EQ(stars.position(), level.transform().position()) << "the stars live in the ground's frame";
    // The search includes inactive objects because the stars start hidden, as the loop below
    // checks.
    const auto starBehaviours = ground->blurredStarsContainer->GetComponentsInChildren<TweenyController>(true);
    EXPECT_EQ(starBehaviours.size(), static_cast<size_t>(kBlurredStarsPerGround));
    for (const TweenyController* star : starBehaviours) EXPECT_FALSE(star->gameObject().activeSelf());

    // The solid decoration is on the "LevelImage" layer with a shape; the other is a picture only.
    const int levelImage = h.rt().System<engine::PhysicsWorld>().layers().NameToLayer("LevelImage");
    // A negative index would mean that the layer is not known, and the layer comparison below
    // would then say little.
    ASSERT_GE(levelImage, 0);
    int solid = 0, plain = 0;
    for (engine::GameObject* child : level.children()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The level has other children besides decorations, and they are passed over.
        if (child->name().rfind("Decoration", 0) != 0) continue;
        if (child->GetComponent<engine::PolygonCollider>()) {
            ++solid;
            EXPECT_EQ(child->layer(), levelImage);
            // Decoration positions are world positions, not offsets from the level. The level
            // stands at 2.5, -1, so an offset of 2, -1.2 would have ended at 4.5, -2.2.
            EXPECT_EQ(child->transform().position().xy(), (engine::Vec2{2.f, -1.2f}));
            EXPECT_FLOAT_EQ(child->transform().lossyScale().x, 2.f);
        } else {
            ++plain;
        }
    }
    EXPECT_EQ(solid, 1);
    EXPECT_EQ(plain, 1);
}

// Bad records are stopped at two moments. A missing bomb list shows in the record itself and drops
// the level from the list, while a fully clear ground shows only in its pixels and is refused when
// the level is built.
TEST(LevelTemplates, ABrokenRecordIsLeftOutAtLoadAndPlacesNoGroundIfBuiltAnyway) {
    LevelFiles files;
    files.Write("Level-1-1", Record());
    nlohmann::json noBombs = Record();
    noBombs.erase("levelBombs");
    files.Write("Level-1-2", noBombs);
    nlohmann::json clear = Record();
    clear["ground"] = "Levels/Clear.png";
    files.Write("Level-1-3", clear);
    engine::testing::Harness h({.assetRoot = files.root()});
    InstallLevelBuilder(h.rt());
    const std::vector<engine::Template> levels = LevelTemplates::Of(h.rt()).LoadAll();
    // Only the record without bombs is dropped, so the clear level moves up to index 1.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].name, "Level-1-1");
    EXPECT_TRUE(h.LogContains("level template 'Level-1-2' skipped"));

    // Pixels are read when a level is built: a ground with nothing to destroy
    // is found then, and places nothing.
    ASSERT_EQ(levels[1].name, "Level-1-3");
    // Instantiating a broken level still returns an object; the refusal shows in the absent
    // GroundScript and in the log.
    engine::GameObject& clearLevel = h.rt().Instantiate(levels[1]);
    EXPECT_EQ(clearLevel.GetComponent<GroundScript>(), nullptr);
    EXPECT_TRUE(h.LogContains("level template 'Level-1-3' is broken"));
    EXPECT_TRUE(h.LogContains("has no opaque pixel"));

    // A broken record that reaches the builder some other way places nothing.
    engine::Template fromCode;
    fromCode.name = "Level-1-9";
    // The record is captured by copy, so the template owns its data. Calling the builder directly
    // goes round the check made by LoadAll, which shows that the builder checks for itself.
    fromCode.build = [noBombs](engine::GameObject& root) { BuildLevelFromJson(root, noBombs); };
    engine::GameObject& placed = h.rt().Instantiate(fromCode);
    EXPECT_EQ(placed.GetComponent<GroundScript>(), nullptr);
    EXPECT_TRUE(h.LogContains("level template 'Level-1-9' is broken"));
    h.Frames(2);  // the game goes on
}

// The check needs only a record and the asset folder, so this test runs without a harness or a
// scene.
TEST(LevelTemplates, RecordsThatCannotBePlayedAreRecognised) {
    LevelFiles files;
    const engine::Resources resources(files.root());
    std::string error;
    EXPECT_TRUE(CheckLevelRecord(Record(), resources, error)) << error;

    nlohmann::json unknownBomb = Record();
    unknownBomb["levelBombs"] = {"Bomb", "RainbowBomb"};
    EXPECT_FALSE(CheckLevelRecord(unknownBomb, resources, error));
    // The error names the unknown bomb, so whoever edits the level file can find the entry.
    EXPECT_NE(error.find("RainbowBomb"), std::string::npos);

    nlohmann::json missing = Record();
    missing["ground"] = "Levels/None.png";
    EXPECT_FALSE(CheckLevelRecord(missing, resources, error));

    // A ground with nothing to destroy passes the check, which reads no
    // pixels; loading its ground refuses it.
    nlohmann::json clear = Record();
    clear["ground"] = "Levels/Clear.png";
    EXPECT_TRUE(CheckLevelRecord(clear, resources, error)) << error;
    std::string loadError;
    // The parsed content is dereferenced directly, which relies on the record having just passed
    // the check. The separate error string shows that the reason comes from loading the ground.
    EXPECT_EQ(LoadLevelGround(*ParseLevelContent(clear, error), resources, loadError), nullptr);
    EXPECT_NE(loadError.find("has no opaque pixel"), std::string::npos) << loadError;
}

// A ground picture whose header declares `width` x `height` pixels over bytes
// that are no image data.
void WriteOversizedPicture(const fs::path& file, std::uint32_t width, std::uint32_t height) {
    // The lengths are given explicitly because the second literal begins with zero bytes and would
    // otherwise be read as empty. Together the two pieces hold the PNG signature, then the length
    // and type of the header chunk.
    std::string bytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8);
    for (const std::uint32_t side : {width, height}) {
        // PNG stores each side as four bytes, highest first: 16384 becomes 00 00 40 00.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((side >> shift) & 0xFF));
    }
    bytes += std::string(64, '\x5a');
    std::ofstream(file, std::ios::binary) << bytes;
}

// A picture's size can be read from its header, so both levels are refused while the list is read,
// unlike a clear ground, which is found out only at building. Each log line must name the level,
// the picture and the measured size.
TEST(LevelTemplates, AGroundBeyondThePictureLimitsIsLoggedByNameAndLeftOut) {
    LevelFiles files;
    files.Write("Level-1-1", Record());
    // Wider than the renderer's texture side (a real, decodable picture).
    engine::Image(4097, 1, {90, 60, 30, 255}).SavePng(files.root() / "Levels/Wide.png");
    nlohmann::json wide = Record();
    wide["ground"] = "Levels/Wide.png";
    files.Write("Level-1-2", wide);
    // 16384 x 16384 declared: refused on its header, never decoded.
    WriteOversizedPicture(files.root() / "Levels/Huge.png", 16384, 16384);
    nlohmann::json huge = Record();
    huge["ground"] = "Levels/Huge.png";
    files.Write("Level-1-3", huge);

    engine::testing::Harness h({.assetRoot = files.root()});
    InstallLevelBuilder(h.rt());
    const std::vector<engine::Template> levels = LevelTemplates::Of(h.rt()).LoadAll();
    // Two bad files beside a good one leave exactly the good one; a refused level does not stop
    // the reading of the others.
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].name, "Level-1-1");
    EXPECT_TRUE(h.LogContains("level template 'Level-1-2' skipped: ground picture \"Levels/Wide.png\""));
    EXPECT_TRUE(h.LogContains("it is 4097 x 1 pixels, more than the 4096 pixels a side"));
    EXPECT_TRUE(h.LogContains("level template 'Level-1-3' skipped: ground picture \"Levels/Huge.png\""));
    EXPECT_TRUE(h.LogContains("it is 16384 x 16384 pixels"));

    // The level that stays is played as usual.
    const engine::GameObject& level = h.rt().Instantiate(levels[0]);
    ASSERT_NE(level.GetComponent<GroundScript>(), nullptr);
    EXPECT_EQ(level.GetComponent<GroundScript>()->baseTexture->Width(), 40);
}

TEST(LevelTemplates, ReadingTheLevelsDecodesNoPictureAndOpeningOneNeedsNoOther) {
    // Level 1-2's picture has a sound header over damaged pixel data: only
    // decoding it would tell. The list keeps it, and level 1-1 opens alone.
    LevelFiles files;
    files.Write("Level-1-1", Record());
    std::ifstream in(files.root() / "Levels/Level-1-1.png", std::ios::binary);
    // The extra parentheses round the first iterator make this a variable; without them it would
    // be read as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The PNG signature and header chunk take the first 33 bytes, so starting at 40 leaves the
    // size readable. XOR with a non-zero value changes every byte from there on, which ruins the
    // pixel data.
    for (size_t i = 40; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    std::ofstream(files.root() / "Levels/Damaged.png", std::ios::binary) << bytes;
    nlohmann::json damaged = Record();
    damaged["ground"] = "Levels/Damaged.png";
    files.Write("Level-1-2", damaged);

    engine::testing::Harness h({.assetRoot = files.root()});
    InstallLevelBuilder(h.rt());
    const std::vector<engine::Template> levels = LevelTemplates::Of(h.rt()).LoadAll();
    ASSERT_EQ(levels.size(), 2u);
    // Silence in the log counts as proof because decoding this picture does log its name, as the
    // last check of the test shows.
    EXPECT_FALSE(h.LogContains("Damaged.png")) << "no picture was decoded while reading the list";

    const engine::GameObject& first = h.rt().Instantiate(levels[0]);
    EXPECT_NE(first.GetComponent<GroundScript>(), nullptr);
    EXPECT_FALSE(h.LogContains("Damaged.png"));

    // The damage comes out only now, when this level is built, and it costs this level alone its
    // ground.
    const engine::GameObject& second = h.rt().Instantiate(levels[1]);
    EXPECT_EQ(second.GetComponent<GroundScript>(), nullptr);
    EXPECT_TRUE(h.LogContains("level template 'Level-1-2' is broken (ground picture \"Levels/Damaged.png\""));
}

TEST(LevelTemplates, EveryShippedLevelCanBePlayed) {
    const engine::Resources resources(ZB_ASSET_ROOT);
    const auto files = resources.ListFolder("Levels", ".json");
    // Without this, an empty folder would let the loop run zero times and the test pass.
    ASSERT_FALSE(files.empty()) << "the build's levels are generated into " << ZB_ASSET_ROOT;
    for (const fs::path& file : files) {
        const auto text = resources.ReadText("Levels/" + file.filename().string());
        ASSERT_TRUE(text.has_value()) << file;
        // With exceptions turned off, malformed JSON yields a discarded value instead of throwing,
        // so the check below reports it under the file's name.
        const nlohmann::json record = nlohmann::json::parse(*text, nullptr, false);
        std::string error;
        // A failed check is recorded without ending the test, so the ground of the same level is
        // still tried.
        EXPECT_TRUE(CheckLevelRecord(record, resources, error)) << file.filename() << ": " << error;
        // Its ground decodes too (the check above reads only its header).
        const std::optional<LevelContent> content = ParseLevelContent(record, error);
        // This one ends the test on failure because the next line dereferences the content.
        ASSERT_TRUE(content.has_value()) << file.filename() << ": " << error;
        EXPECT_NE(LoadLevelGround(*content, resources, error), nullptr) << file.filename() << ": " << error;
    }
}

}  // namespace
}  // namespace zb
