// The art generator: the shipped level grounds and records, the
// determinism of a run, and how level descriptions and grounds are read and
// painted.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "artgen/Generator.h"
#include "artgen/GroundPainter.h"
#include "artgen/LevelParser.h"
#include "artgen/Material.h"

namespace fs = std::filesystem;

namespace {

// A decoded picture in one fixed byte order, so the tests can read alpha values without dealing
// with SDL surfaces or their many pixel formats.
struct Rgba {
    int width = 0;
    int height = 0;
    // Describes the file as it was loaded. The pixels below always have an alpha byte, so they
    // cannot tell whether the file had one.
    bool storedWithAlpha = false;
    std::vector<std::uint8_t> pixels;  // R, G, B, A per pixel, top row first
    // Does no bounds check, so x and y must lie inside the picture. In a picture 10 pixels wide,
    // (3, 2) is pixel 23 and its alpha is byte 23 * 4 + 3 = 95.
    int alpha(int x, int y) const { return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

// Returns null when the file cannot be loaded or converted, which callers must check before using
// the picture. Each surface is freed as soon as it is no longer needed, on the failure path too.
std::unique_ptr<Rgba> loadPng(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    auto image = std::make_unique<Rgba>();
    // Must be read before the conversion: RGBA32 gives any picture an alpha channel, so afterwards
    // a 24-bit or palette file would look the same as a real RGBA one.
    image->storedWithAlpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && loaded->format->BitsPerPixel == 32;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    image->width = rgba->w;
    image->height = rgba->h;
    image->pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because SDL may pad its rows: pitch is the distance between two row starts
    // in bytes and can be larger than w * 4, while our rows are packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image->pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

// Binary mode keeps the bytes unchanged for the comparison of two runs. A file that cannot be
// opened gives an empty string, not an error, so callers have to treat empty as a failure.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder under the system's temporary folder, removed again at the end.
class TempDir {
public:
    // The tag keeps two folders of one test apart, and the process id keeps test programs running
    // at the same time out of each other's folders.
    explicit TempDir(const std::string& tag)
        : path_(fs::temp_directory_path() / ("zb_artgen_" + tag + "_" + std::to_string(::getpid()))) {
        // Process ids are reused, so a run that was killed may have left this very folder behind.
        // Its old files would otherwise pass for fresh output.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code reports a failed removal instead of throwing. An
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Takes just the output folder, so that two calls give runs with the same level sources and font,
// and a difference in their output can come from nothing else set here.
artgen::GeneratorOptions optionsInto(const fs::path& root) {
    artgen::GeneratorOptions options;
    options.assetRoot = root;
    options.levelSources = ZB_ARTGEN_LEVEL_SOURCES;
    options.fontFile = ZB_ARTGEN_FONT;
    return options;
}

constexpr int kOpaque = 50;  // the game counts alpha >= 50 as ground
// Turns picture sizes into world units: a ground 400 pixels wide covers 8 units.
constexpr double kPixelsPerUnit = 50.0;

}  // namespace

// ---------------------------------------------------------------- shipped levels

// One shipped level: its world and its number in the world.
struct ShippedLevel {
    int world = 1;
    int level = 1;
    // Also the file name without its extension, for the picture as well as the record, so its form
    // has to match the shipped files.
    std::string name() const { return "Level-" + std::to_string(world) + "-" + std::to_string(level); }
};

// GoogleTest finds this by argument-dependent lookup and prints the level's name in failure
// messages instead of a dump of the struct's bytes.
void PrintTo(const ShippedLevel& level, std::ostream* out) { *out << level.name(); }

// The count is fixed here and not read from the folder, so a level whose file is missing fails its
// tests instead of silently dropping out.
std::vector<ShippedLevel> LevelsOfWorld(int world) {
    std::vector<ShippedLevel> levels;
    for (int level = 1; level <= 20; ++level) levels.push_back({world, level});
    return levels;
}

// GoogleTest accepts only letters, digits and underscores in these names, so name() with its
// hyphens cannot be used. World 2, level 7 becomes W2L7.
std::string ShippedLevelName(const ::testing::TestParamInfo<ShippedLevel>& info) {
    return "W" + std::to_string(info.param.world) + "L" + std::to_string(info.param.level);
}

// Needs no shared state: each test loads its own files from the parameter, so the levels can run
// in any order or alone.
class ArtgenShippedLevel : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ArtgenShippedLevel, GroundPictureIsCleanGround) {
    const fs::path file = fs::path(ZB_ASSET_ROOT) / "Levels" / (GetParam().name() + ".png");
    const auto image = loadPng(file);
    ASSERT_NE(image, nullptr) << file;
    EXPECT_TRUE(image->storedWithAlpha) << "ground must be stored as 8-bit RGBA";
    EXPECT_LE(image->width, artgen::kMaxGroundWidth);
    EXPECT_LE(image->height, artgen::kMaxGroundHeight);

    long opaque = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const int a = image->alpha(x, y);
            // Counted before the border check below, so that ground in the border still adds to
            // the total.
            if (a >= kOpaque) ++opaque;
            // The outer two pixels on each side must be completely clear. This is stricter than
            // kOpaque: even an alpha of 1 there means that the soft outline was cut. Such a pixel
            // is done after this check.
            if (x < 2 || y < 2 || x >= image->width - 2 || y >= image->height - 2) {
                EXPECT_EQ(a, 0) << "ground cut off at the picture's edge at " << x << "," << y;
                continue;
            }
            // Deep inside the ground (nothing but ground within 3 pixels)
            // the picture is fully opaque; only the outline is soft.
            bool deep = true;
            // Looks at the 7 by 7 square around the pixel and stops at the first neighbour that is
            // not ground, since deep is part of both loop conditions.
            for (int dy = -3; dy <= 3 && deep; ++dy)
                for (int dx = -3; dx <= 3 && deep; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds come first because alpha() does not check them. A neighbour
                    // outside the picture counts as not ground, so the pixel is then not deep.
                    deep = nx >= 0 && ny >= 0 && nx < image->width && ny < image->height &&
                           image->alpha(nx, ny) >= kOpaque;
                }
            // A pixel with alpha 60 fails here if all its neighbours reach 50, but is accepted as
            // outline if one within three pixels has alpha 40.
            if (deep) {
                EXPECT_EQ(a, 255) << "translucent pixel inside the ground at " << x << "," << y;
            }
        }
    // At 50 pixels per unit a square unit has 2500 pixels, so this asks for more than 0.8 square
    // units of ground.
    EXPECT_GT(opaque, 2000) << "hardly any ground";
}

TEST_P(ArtgenShippedLevel, RecordPlacesAWinnableGroundInView) {
    const std::string name = GetParam().name();
    const fs::path root = ZB_ASSET_ROOT;
    // The last argument turns exceptions off: broken text gives a discarded value, which the next
    // check catches. A missing file ends there too, since readBytes returns an empty string and
    // that is not valid JSON.
    const nlohmann::json record = nlohmann::json::parse(readBytes(root / "Levels" / (name + ".json")), nullptr, false);
    ASSERT_FALSE(record.is_discarded()) << name << ".json does not parse";

    ASSERT_TRUE(record["ground"].is_string());
    EXPECT_EQ(record["ground"], "Levels/" + name + ".png");
    const auto image = loadPng(root / record["ground"].get<std::string>());
    ASSERT_NE(image, nullptr);

    ASSERT_TRUE(record["position"].is_array());
    ASSERT_EQ(record["position"].size(), 2u);
    // The position is the picture's centre in world units with y pointing up, which is why half
    // the size is added or taken off below.
    const double x = record["position"][0].get<double>();
    const double y = record["position"][1].get<double>();
    // The picture lies right of the launcher and inside the 16:9 view, and
    // its lowest ground does not sink below the floor.
    const double halfW = image->width / kPixelsPerUnit / 2.0;
    const double halfH = image->height / kPixelsPerUnit / 2.0;
    EXPECT_GT(x - halfW, artgen::kHookWorldX + 2.0);
    EXPECT_LT(x + halfW, 8.88);
    EXPECT_LT(y + halfH, artgen::kViewHalfHeight);
    // Rows are scanned from the top down, so the last row with ground wins. The start value -1
    // stands for no ground at all and has to be ruled out before the height is worked out.
    int lowestRow = -1;
    for (int py = 0; py < image->height; ++py)
        for (int px = 0; px < image->width; ++px)
            if (image->alpha(px, py) >= kOpaque) lowestRow = py;
    ASSERT_GE(lowestRow, 0);
    // Picture rows count downwards while world y grows upwards, hence the minus. The + 1 takes the
    // lower edge of the row. With a height of 100 and lowest row 89, the ground ends (90 - 50) /
    // 50 = 0.8 units below the centre.
    const double lowestY = y - (lowestRow + 1 - image->height / 2.0) / kPixelsPerUnit;
    // The 0.05 units of slack are 2.5 pixels, so ground may dip that far below the floor line.
    EXPECT_GT(lowestY, artgen::kFloorWorldY - 0.05);

    ASSERT_TRUE(record["levelBombs"].is_array());
    const std::size_t bombs = record["levelBombs"].size();
    EXPECT_GE(bombs, 2u);
    EXPECT_LE(bombs, 12u);
    int specialBombs = 0;
    for (const auto& b : record["levelBombs"]) {
        ASSERT_TRUE(b.is_string());
        const std::string kind = b.get<std::string>();
        if (GetParam().world == 1) {
            EXPECT_EQ(kind, "Bomb") << "world 1 uses plain bombs only";
        }
        EXPECT_TRUE(kind == "Bomb" || kind == "GhostBomb" || kind == "GreenBomb" || kind == "PurpleBomb")
            << "unknown bomb " << kind;
        // Counts whatever is not the plain bomb. An unknown kind is counted as well, but has
        // already failed the check above.
        specialBombs += kind == "Bomb" ? 0 : 1;
    }
    if (GetParam().world == 3) {
        EXPECT_GE(specialBombs, 2) << "world 3 combines the special bombs";
    }

    // Winnable: even blasts of the largest radius (50 px) used in full must
    // be able to clear 90 % of the opaque pixels.
    long opaque = 0;
    for (int py = 0; py < image->height; ++py)
        for (int px = 0; px < image->width; ++px) opaque += image->alpha(px, py) >= kOpaque ? 1 : 0;
    // An upper bound that ignores overlapping blasts and blast area that falls on air, so it rules
    // out hopeless levels rather than proving one easy. Three bombs cover about 23,562 pixels,
    // enough for a ground of up to about 26,180.
    EXPECT_GE(static_cast<double>(bombs) * 3.14159265 * 50.0 * 50.0, 0.9 * static_cast<double>(opaque));

    // A floating extra bomb must be somewhere a shot can reach: in view,
    // above the floor, right of the launcher.
    if (record.contains("extraBomb")) {
        // The extra bomb is optional. The record is const, so [] cannot add a missing key and must
        // not be used on one, which is why contains() is asked first.
        const auto& extra = record["extraBomb"];
        const double ex = extra["position"][0].get<double>();
        const double ey = extra["position"][1].get<double>();
        EXPECT_GT(ex, artgen::kHookWorldX + 1.0) << name;
        EXPECT_LT(ex, 8.5) << name;
        EXPECT_GT(ey, artgen::kFloorWorldY + 0.3) << name;
        EXPECT_LT(ey, artgen::kViewHalfHeight - 0.5) << name;
        const auto& kinds = record["levelBombs"];
        // Compares JSON values directly: the extra bomb's kind must be one of the strings in
        // levelBombs.
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), extra["prefabBomb"]), kinds.end())
            << name << ": the extra bomb gives a kind the level does not use";
    }

    ASSERT_TRUE(record["decorations"].is_array());
    // An empty list is fine and skips the loop. Image paths are relative to the asset root, like
    // the ground's.
    for (const auto& d : record["decorations"]) {
        ASSERT_TRUE(d["image"].is_string());
        EXPECT_TRUE(fs::exists(root / d["image"].get<std::string>())) << d["image"];
        EXPECT_EQ(d["position"].size(), 2u);
        EXPECT_GT(d["scale"].get<double>(), 0.0);
        EXPECT_TRUE(d["solid"].is_boolean());
    }
}

INSTANTIATE_TEST_SUITE_P(World1, ArtgenShippedLevel, ::testing::ValuesIn(LevelsOfWorld(1)), ShippedLevelName);
INSTANTIATE_TEST_SUITE_P(World2, ArtgenShippedLevel, ::testing::ValuesIn(LevelsOfWorld(2)), ShippedLevelName);
INSTANTIATE_TEST_SUITE_P(World3, ArtgenShippedLevel, ::testing::ValuesIn(LevelsOfWorld(3)), ShippedLevelName);

// ---------------------------------------------------------------- whole runs

// A blast's frames: nothing is cut by the frame's edge (a puff or glow that
// reaches it ends in a straight line), and as the fire dies the smoke stays
// over the ground the blast stands on, not below the centre line.
TEST(ArtgenEffects, BlastFramesStayInsideTheFrameAndTheSmokeAboveTheGround) {
    constexpr int kFrames = 8;
    constexpr int kSeen = 8;              // alpha that shows
    constexpr int kDyingFrom = 6;         // frames whose fireball has shrunk to a third
    constexpr int kBelowCentreRows = 24;  // room for that small fireball and its glow
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(frame);
        const auto picture = loadPng(fs::path(ZB_ASSET_ROOT) / "art" / ("explosion" + std::to_string(frame) + ".png"));
        ASSERT_TRUE(picture);
        const int w = picture->width, h = picture->height;
        int edge = 0;
        // Corner pixels are counted in both loops. That does not matter, because the sum is
        // compared with zero.
        for (int i = 0; i < w; ++i) edge += (picture->alpha(i, 0) > kSeen) + (picture->alpha(i, h - 1) > kSeen);
        for (int i = 0; i < h; ++i) edge += (picture->alpha(0, i) > kSeen) + (picture->alpha(w - 1, i) > kSeen);
        EXPECT_EQ(edge, 0) << "pixels on the frame's edge";
        // Frames 0 to 5 still have a large fireball that may reach below the centre, so just
        // frames 6 and 7 go on to the smoke check.
        if (frame < kDyingFrom) continue;
        int low = 0;
        // Starts 24 rows under the middle: in a frame 128 pixels high, rows 88 to 127 have to be
        // empty.
        for (int y = h / 2 + kBelowCentreRows; y < h; ++y)
            for (int x = 0; x < w; ++x) low += picture->alpha(x, y) > kSeen;
        EXPECT_EQ(low, 0) << "smoke below the ground line";
    }
}

// A bomb's still and idle pictures (the still is also the promotion card's
// art) hold the whole character: nothing of its body reaches the picture's
// bottom row, where it would be cut straight (the spark's glow may touch the
// top, and the swelling before the blast glows out to every edge).
TEST(ArtgenEffects, EveryBombsBodyEndsAboveItsPicturesBottom) {
    constexpr int kSeen = 8;
    std::vector<std::string> names;
    for (const char* kind : {"plain", "ghost", "green", "purple"}) {
        names.push_back(std::string("bomb_") + kind);
        // Each of the four kinds gives its still and four idle pictures, 20 names in all. The
        // frames before the blast are left out because their glow may reach the edges.
        for (int i = 0; i < 4; ++i) names.push_back(std::string("bomb_") + kind + "_idle" + std::to_string(i));
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto picture = loadPng(fs::path(ZB_ASSET_ROOT) / "art" / (name + ".png"));
        ASSERT_TRUE(picture);
        int bottom = 0;
        for (int x = 0; x < picture->width; ++x) bottom += picture->alpha(x, picture->height - 1) > kSeen;
        EXPECT_EQ(bottom, 0) << "the body is cut by the picture's bottom";
    }
}

// Runs the whole generator twice into separate empty folders and compares the results byte for
// byte. Anything that depends on time, addresses or hash order would show up as a difference.
TEST(ArtgenGenerator, TwoRunsWriteTheSameBytesWithoutProblems) {
    const TempDir first("first");
    const TempDir second("second");
    const artgen::GeneratorReport a = artgen::generateArt(optionsInto(first.path()));
    const artgen::GeneratorReport b = artgen::generateArt(optionsInto(second.path()));
    ASSERT_TRUE(a.ok()) << a.errors.front();
    // The message is evaluated only when the check fails, and then the list has a first entry to
    // show.
    EXPECT_TRUE(a.problems.empty()) << a.problems.front();
    // Requires the same files in the same order. It stops the test on failure because the
    // comparison below walks a.written for both folders.
    ASSERT_EQ(a.written, b.written);
    // Twenty in each shipped world and the six of test world 9 (three for
    // the powers, three with a floating extra bomb); one per level file.
    const auto inWorld = [&](const char* prefix) {
        // rfind with position 0 can match only at the start, so this tests for a prefix. The
        // hyphen that ends each prefix keeps Level-1- from also counting a Level-10-1.
        return std::count_if(a.levels.begin(), a.levels.end(),
                             [&](const artgen::LevelSummary& l) { return l.name.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(inWorld("Level-1-"), 20);
    EXPECT_EQ(inWorld("Level-2-"), 20);
    EXPECT_EQ(inWorld("Level-3-"), 20);
    EXPECT_EQ(inWorld("Level-9-"), 6);
    // Counted from the folder itself, so a level file that is added but not turned into a level
    // fails here.
    const auto levelFiles = std::count_if(fs::directory_iterator(ZB_ARTGEN_LEVEL_SOURCES), fs::directory_iterator{},
                                          [](const fs::directory_entry& e) { return e.path().extension() == ".txt"; });
    EXPECT_EQ(static_cast<long>(a.levels.size()), static_cast<long>(levelFiles));
    // Two runs that both left out a file would still agree with each other, so a sample of
    // different outputs is looked up by name.
    for (const char* expected :
         {"art/backdrop_2.png", "art/sky_3.json", "art/bomb_purple_explode5.png", "art/praise_perfect_es.png",
          "art/contact_look.png", "art/contact_levels.png", "Levels/Level-1-20.json"})
        EXPECT_NE(std::find(a.written.begin(), a.written.end(), expected), a.written.end()) << expected;
    for (const std::string& file : a.written) {
        const std::string bytesA = readBytes(first.path() / file);
        // A file missing from both folders would read as empty twice and compare as equal, so
        // empty content is refused first.
        ASSERT_FALSE(bytesA.empty()) << file;
        EXPECT_EQ(bytesA, readBytes(second.path() / file)) << file << " differs between runs";
    }
}

TEST(ArtgenGenerator, MissingSourcesAreReportedNotFatal) {
    const TempDir out("missing");
    artgen::GeneratorOptions options = optionsInto(out.path());
    // Both paths lie in the folder just created, which is empty, so they cannot exist by chance.
    options.levelSources = out.path() / "no-such-folder";
    options.fontFile = out.path() / "no-such-font.ttf";
    options.look = false;
    const artgen::GeneratorReport report = artgen::generateArt(options);
    // The report keeps two lists apart: problems name what was skipped, while ok() stays true and
    // the run goes on to its end.
    EXPECT_TRUE(report.ok());
    EXPECT_TRUE(report.levels.empty());
    EXPECT_EQ(report.problems.size(), 2u);  // the font and the level folder
}

// ---------------------------------------------------------------- level files

struct BrokenLine {
    const char* text;
    const char* problem;  // expected part of the one problem line
};

// Shows the broken line itself in the listing of test values instead of two pointers.
void PrintTo(const BrokenLine& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ArtgenLevelParser : public ::testing::TestWithParam<BrokenLine> {};

TEST_P(ArtgenLevelParser, BrokenLineIsReportedWithItsLineAndSkipped) {
    // The lines around the broken one must stay valid and complete: missing bombs or missing
    // ground would add problems of their own and upset the count of one.
    const BrokenLine& c = GetParam();
    // A valid level around the broken line, which is line 3.
    const std::string text = std::string("size 200 100\nbombs Bomb Bomb\n") + c.text + "\nrect 10 10 50 50\n";
    const artgen::ParsedLevel parsed = artgen::parseLevelDescription(text, "t.txt", 1, 1);
    // Exactly one problem means that the broken line is reported once and does not upset the
    // reading of the line after it.
    ASSERT_EQ(parsed.problems.size(), 1u) << (parsed.problems.empty() ? "" : parsed.problems.front());
    EXPECT_NE(parsed.problems[0].find("t.txt:3: "), std::string::npos) << parsed.problems[0];
    EXPECT_NE(parsed.problems[0].find(c.problem), std::string::npos) << parsed.problems[0];
    // The rest of the file still counts.
    EXPECT_EQ(parsed.description.width, 200);
    EXPECT_EQ(parsed.description.bombs, (std::vector<std::string>{"Bomb", "Bomb"}));
    ASSERT_FALSE(parsed.description.pieces.empty());
    EXPECT_FALSE(parsed.description.pieces.back().hole);
}

// Some cases differ in small ways. The first poly has five numbers, too few for three points,
// while the second has seven, enough points but one number left over. The word nan is tried
// because common number readers accept it as a value.
INSTANTIATE_TEST_SUITE_P(Cases, ArtgenLevelParser,
                         ::testing::Values(BrokenLine{"frobnicate 1 2", "unknown command 'frobnicate'"},
                                           BrokenLine{"circle 10 ten 5", "'ten' is not a number"},
                                           BrokenLine{"circle 10 10", "expected 'circle X Y RADIUS'"},
                                           BrokenLine{"circle 10 10 -4", "must be greater than 0"},
                                           BrokenLine{"ellipse 10 10 nan 4", "'nan' is not a number"},
                                           BrokenLine{"poly 1 1 5 5 9", "expected 'poly"},
                                           BrokenLine{"poly 1 1 5 5 9 1 4", "pairs of numbers"},
                                           BrokenLine{"material lava", "unknown material 'lava'"},
                                           BrokenLine{"text \"AB 1 2 3", "missing closing quote"},
                                           BrokenLine{"hole", "expected a shape after 'hole'"},
                                           BrokenLine{"deco flower 10", "expected 'deco"},
                                           BrokenLine{"deco beam 10 10 turn", "expected a number after 'turn'"},
                                           BrokenLine{"deco beam 10 10 wide 0", "must be greater than 0"},
                                           BrokenLine{"end", "'end' without a mask block"}));

TEST(ArtgenLevelParser, LevelObjectsAreSolidAndKeepTheirTurnAndWidth) {
    const artgen::ParsedLevel parsed = artgen::parseLevelDescription(
        "bombs Bomb\nrect 10 10 50 50\ndeco beam 40 30 1.5 turn 380 wide 2\ndeco rock 5 6 solid\ndeco flower 7 8\n"
        "deco crate 9 9 wide 1.5 0.5\n",
        "t.txt", 2, 1);
    EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front();
    const auto& d = parsed.description.decorations;
    ASSERT_EQ(d.size(), 4u);
    // The three ways to the flag: a beam has it by its kind, the rock by the word solid, and the
    // flower has neither.
    EXPECT_TRUE(d[0].solid) << "a beam is solid without the word";
    EXPECT_FLOAT_EQ(d[0].scale, 1.5f);
    // Turns are brought back into one full circle: 380 - 360 = 20 degrees.
    EXPECT_FLOAT_EQ(d[0].turn, 20.0f);
    EXPECT_FLOAT_EQ(d[0].stretch, 2.0f);
    EXPECT_TRUE(d[1].solid);
    EXPECT_FALSE(d[2].solid);
    // Without the words a decoration is not turned and keeps its own width, so the defaults are 0
    // and 1, not 0 for both.
    EXPECT_FLOAT_EQ(d[2].turn, 0.0f);
    EXPECT_FLOAT_EQ(d[2].stretch, 1.0f);
    // The words may stand before the scale.
    EXPECT_FLOAT_EQ(d[3].scale, 0.5f);
    EXPECT_FLOAT_EQ(d[3].stretch, 1.5f);
}

TEST(ArtgenLevelParser, SafeDefaultsForMissingOrUnusableSettings) {
    const artgen::ParsedLevel parsed = artgen::parseLevelDescription("size 9000 5\nbombs Rocket\n", "t.txt", 1, 2);
    // A size outside the limits is clamped on each side separately: 9000 comes down to the maximum
    // and 5 goes up to the minimum, and the level is still built.
    EXPECT_EQ(parsed.description.width, artgen::kMaxGroundWidth);
    EXPECT_EQ(parsed.description.height, artgen::kMinGroundSide);
    // The unknown kind is dropped, which leaves no bombs, and an empty list is replaced by three
    // plain ones so that the level can be played.
    EXPECT_EQ(parsed.description.bombs, (std::vector<std::string>{"Bomb", "Bomb", "Bomb"}));
    // Size clamped, bomb left out, no usable bomb, no ground.
    EXPECT_EQ(parsed.problems.size(), 4u);
}

TEST(ArtgenLevelParser, MaskCellsFloorAndKnownBombKinds) {
    const artgen::ParsedLevel parsed = artgen::parseLevelDescription(
        "size 100 80\nfloor 70\nbombs Bomb BombGhost GreenBomb Purple\nmask 10 20 5\n#.s\n x\nend\n", "t.txt", 1, 3);
    EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front();
    EXPECT_EQ(parsed.description.bombs.size(), 4u);
    // Row 70 of an 80 pixel picture on the floor: centre 0.6 units above it.
    EXPECT_NEAR(parsed.description.positionY, artgen::kFloorWorldY + 0.6, 1e-6);
    // The mask has six places in view but three pieces: dot and space leave a cell empty, while #,
    // s and x each give one, in reading order.
    ASSERT_EQ(parsed.description.pieces.size(), 3u);
    EXPECT_EQ(parsed.description.pieces[1].material, artgen::Material::Stone);
    EXPECT_TRUE(parsed.description.pieces[2].hole);
    // The x stands in column 1 of row 1. With the mask's corner at (10, 20) and cells of 5 pixels,
    // its cell starts at 10 + 5 = 15 and 20 + 5 = 25.
    EXPECT_FLOAT_EQ(parsed.description.pieces[2].shape.bounds().x0, 15.0f);
    EXPECT_FLOAT_EQ(parsed.description.pieces[2].shape.bounds().y0, 25.0f);
}

// ---------------------------------------------------------------- painting

TEST(ArtgenGroundPainter, OpaqueInsideClearInHolesAndCounted) {
    const artgen::ParsedLevel parsed = artgen::parseLevelDescription(
        "size 120 80\nbombs Bomb\nmaterial stone\nrect 10 10 100 50\nhole circle 60 35 10\n", "t.txt", 1, 1);
    const artgen::PaintedGround ground = artgen::paintGround(parsed.description, nullptr);
    const std::vector<std::uint8_t> rgba = ground.picture.toRgba8();
    // The 120 is the width from the size line above and has to change along with it.
    auto alpha = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * 120 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(20, 20), 255);
    // The rect covers x 10 to 110 and y 10 to 60, so this point lies just inside its lower right
    // corner, while (60, 65) further down lies just below it.
    EXPECT_EQ(alpha(105, 55), 255);
    EXPECT_EQ(alpha(60, 35), 0);
    EXPECT_EQ(alpha(5, 5), 0);
    EXPECT_EQ(alpha(60, 65), 0);
    // The rect's 5000 pixels less the hole's 314 give about 4686. The slack of 40 allows for the
    // soft outline, where pixels may fall on either side of the limit.
    EXPECT_NEAR(static_cast<double>(ground.opaquePixels), 100.0 * 50.0 - 3.14159 * 100.0, 40.0);
    EXPECT_FALSE(ground.touchesBorder);
}

TEST(ArtgenGroundPainter, GroundAtThePictureEdgeIsFlagged) {
    const artgen::ParsedLevel parsed =
        artgen::parseLevelDescription("size 60 60\nbombs Bomb\nrect 0 20 30 20\n", "t.txt", 1, 1);
    const artgen::PaintedGround ground = artgen::paintGround(parsed.description, nullptr);
    EXPECT_TRUE(ground.touchesBorder);
    // The rect starts at x = 0 and so touches the left edge. The level's author gets a message
    // about it besides the flag.
    EXPECT_EQ(ground.problems.size(), 1u);
}

// Values such as 1e30 do not fit into an int, and converting them is undefined in C++, so shapes
// have to be cut to the picture while still in floating point. A loop over their full extent would
// never end either.
TEST(ArtgenGroundPainter, HugeOrFarAwayShapesAreClippedToThePicture) {
    const artgen::ParsedLevel parsed = artgen::parseLevelDescription(
        "size 60 40\nseed 1e30\nbombs Bomb\nrect -1e30 -1e30 2e30 2e30\nhole circle 1e30 1e30 5\n"
        "star 30 20 1e30 1e30\ntext \"A\" 1e30 -1e30 1e30\n",
        "t.txt", 1, 1);
    EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front();
    const artgen::PaintedGround ground = artgen::paintGround(parsed.description, nullptr);
    // The rect reaches from -1e30 to 1e30 both ways and fills all 2400 pixels. The hole lies far
    // outside and must take none of them away.
    EXPECT_EQ(ground.opaquePixels, 60 * 40);
    EXPECT_TRUE(ground.touchesBorder);
}

TEST(ArtgenMaterials, DesertAndGlacierMaterialsByNameAndMaskCharacter) {
    struct Case {
        const char* name;
        char mask;
        artgen::Material material;
        artgen::TopEdge top;
    };
    const Case cases[] = {
        {"sandstone", 't', artgen::Material::Sandstone, artgen::TopEdge::Sand},
        {"ruin", 'r', artgen::Material::Ruin, artgen::TopEdge::None},
        {"snow", 'n', artgen::Material::Snow, artgen::TopEdge::Snow},
        {"packedice", 'p', artgen::Material::PackedIce, artgen::TopEdge::None},
        {"icecave", 'c', artgen::Material::IceCave, artgen::TopEdge::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names the material in both ways a level can: the rect takes it from the material line,
        // the one-cell mask from its character. Both pieces must end up with the same material.
        const std::string text = std::string("size 100 60\nbombs Bomb\nmaterial ") + c.name +
                                 "\nrect 10 10 30 30\nmask 50 10 10\n" + c.mask + "\nend\n";
        const artgen::ParsedLevel parsed = artgen::parseLevelDescription(text, "t.txt", 2, 1);
        EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front();
        ASSERT_EQ(parsed.description.pieces.size(), 2u);
        EXPECT_EQ(parsed.description.pieces[0].material, c.material);
        EXPECT_EQ(parsed.description.pieces[1].material, c.material);
        // Checks the way back as well: the name that was read must be the name the material
        // reports.
        EXPECT_EQ(artgen::materialName(c.material), c.name);
        EXPECT_EQ(artgen::topEdgeOf(c.material), c.top);
    }
}

TEST(ArtgenMaterials, EveryMaterialHasATextureOfItsOwn) {
    // The mean colour of a 64x64 patch tells the materials apart.
    const char* names[] = {"grass", "soil",      "stone", "brick", "sand",      "ice",    "wood",
                           "gold",  "sandstone", "ruin",  "snow",  "packedice", "icecave"};
    std::vector<std::array<float, 3>> means;
    for (const char* name : names) {
        const std::optional<artgen::Material> material = artgen::materialFromName(name);
        // Stops at an unknown name, since the optional is dereferenced in the loop below.
        ASSERT_TRUE(material) << name;
        std::array<float, 3> sum{};
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The last argument is the same for all materials, so a difference between the
                // means comes from the material alone.
                const artgen::Color c = artgen::textureAt(*material, x, y, 7u);
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
            }
        for (float& s : sum) s /= 64.f * 64.f;
        means.push_back(sum);
    }
    // Starting j after i compares each pair once and never a material with itself.
    for (std::size_t i = 0; i < means.size(); ++i)
        for (std::size_t j = i + 1; j < means.size(); ++j) {
            // Works because grass stands before soil in the list; with the two swapped, this pair
            // would no longer be skipped.
            if (std::string(names[i]) == "grass" && std::string(names[j]) == "soil") continue;  // one body, two tops
            // Adds up the differences of the three channels. Differences of 0.02, 0.02 and 0.01
            // give 0.05 and pass, while 0.01 in each gives 0.03 and fails.
            const float d = std::fabs(means[i][0] - means[j][0]) + std::fabs(means[i][1] - means[j][1]) +
                            std::fabs(means[i][2] - means[j][2]);
            EXPECT_GT(d, 0.04f) << names[i] << " and " << names[j] << " look alike";
        }
}
