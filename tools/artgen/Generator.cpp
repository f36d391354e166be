/*
 * Paints the game's pictures, draws the levels from their text descriptions and writes both under
 * the asset root. generateArt opens the fonts and paints the look once, then writeLook saves it
 * and generateLevels borrows its pictures for previews. Problems are gathered in one shared report
 * instead of ending the run: Output records written files and write errors, and the other steps
 * add problems found in their input. Contact sheets come last in each half, because they refer to
 * canvases that must already be finished and stay in place.
 */
#include "Generator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ContactSheet.h"
#include "Font.h"
#include "GroundPainter.h"
#include "LevelParser.h"
#include "Png.h"
#include "ScenePreview.h"
#include "look/Decorations.h"
#include "look/Look.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;

// The blast of a plain bomb in ground pixels (the game clears a disc of 50
// pixels; see src/bombs/BombTuning.h): used for the bombs-needed estimate.
constexpr float kBlastRadiusPixels = 50.0f;
// The share of a blast disc counted as useful when estimating bombs; the rest allows for overlap
// and misses.
constexpr float kBlastUse = 0.6f;
constexpr int kPreviewWidth = 400;

// Writes files below one root and records each result under its relative path. It keeps a
// reference to the report, which must outlive it.
class Output {
public:
    Output(fs::path root, GeneratorReport& report) : root_(std::move(root)), report_(report) {}

    void png(const std::string& relative, const Canvas& canvas) {
        std::string error;
        if (savePng(canvas, root_ / relative, error)) {
            report_.written.push_back(relative);
        } else {
            report_.errors.push_back(relative + ": " + error);
        }
    }

    void text(const std::string& relative, const std::string& content) {
        const fs::path file = root_ / relative;
        std::error_code ec;
        // An existing folder is not an error here, so ec is examined instead of the return value,
        // and only after the write has been tried.
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
        // Closed before the stream is tested, because buffered data may fail to reach the disk
        // only at this point.
        out.close();
        if (ec || !out) {
            report_.errors.push_back(relative + ": cannot write");
        } else {
            report_.written.push_back(relative);
        }
    }

private:
    fs::path root_;
    GeneratorReport& report_;
};

struct LevelSource {
    int world = 0;
    int level = 0;
    fs::path file;
};

// "1-07" -> world 1, level 7: two runs of one to three digits around a '-'.
bool parseLevelFileName(const std::string& stem, int& world, int& level) {
    // Splits at the first dash, so "1-2-3" fails: its second part, "2-3", contains a character
    // that is not a digit.
    const std::size_t dash = stem.find('-');
    if (dash == std::string::npos) return false;
    auto digits = [](std::string_view s, int& out) {
        // Three digits at most keeps the value at 999 or below, so the sum cannot overflow.
        // Leading zeros do no harm: "07" gives 7.
        if (s.empty() || s.size() > 3) return false;
        out = 0;
        for (const char c : s) {
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        return true;
    };
    return digits(std::string_view(stem).substr(0, dash), world) &&
           digits(std::string_view(stem).substr(dash + 1), level);
}

// Collects the usable level files in level order. Other extensions are passed over silently, while
// a .txt file with an unusable name is reported.
std::vector<LevelSource> findLevelSources(const fs::path& folder, GeneratorReport& report) {
    std::vector<LevelSource> found;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        report.problems.push_back(folder.string() + ": no level folder; no levels drawn");
        return found;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".txt") continue;
        int world = 0;
        int level = 0;
        if (!parseLevelFileName(entry.path().stem().string(), world, level)) {
            report.problems.push_back(name + ": not named WORLD-LEVEL.txt; ignored");
            continue;
        }
        if (world < 1 || level < 1) {
            report.problems.push_back(name + ": world and level start at 1; ignored");
            continue;
        }
        found.push_back({world, level, entry.path()});
    }
    // Directory order is unspecified, so the list is sorted by number, which puts 1-10 after 1-9.
    // It also brings repeated levels next to each other, as the check below requires.
    std::sort(found.begin(), found.end(), [](const LevelSource& a, const LevelSource& b) {
        return std::tie(a.world, a.level) < std::tie(b.world, b.level);
    });
    for (std::size_t i = 1; i < found.size(); ++i)
        if (found[i].world == found[i - 1].world && found[i].level == found[i - 1].level)
            report.problems.push_back(found[i].file.filename().string() + ": repeats level " +
                                      std::to_string(found[i].world) + "-" + std::to_string(found[i].level) +
                                      "; the later file wins");
    return found;
}

// Keeps three decimals, so 1.23456 becomes 1.235 and the records stay short.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

// A decoration resolved to its picture and its world position.
struct WorldDecoration {
    // Borrowed from findDecoration, not owned. placeDecorations adds no entry without it.
    const DecorationArt* art = nullptr;
    double x = 0.0;  // centre of the decoration's picture, world units
    double y = 0.0;
    double scale = 1.0;
    bool solid = false;
    double turn = 0.0;  // degrees counter-clockwise about the centre
    double stretch = 1.0;
};

std::vector<WorldDecoration> placeDecorations(const LevelDescription& level, const std::string& source,
                                              GeneratorReport& report) {
    std::vector<WorldDecoration> placed;
    for (const DecorationPlacement& d : level.decorations) {
        const DecorationArt* art = findDecoration(d.name);
        if (!art) {
            report.problems.push_back(source + ": unknown decoration '" + d.name + "' left out");
            continue;
        }
        // From the foot point in picture pixels (y down) to the world centre
        // of the decoration's picture (y up).
        const double footX = level.positionX + (d.foot.x - level.width * 0.5) / kGroundPixelsPerUnit;
        // The sign flips because picture y points down and world y points up: a foot at the top
        // edge, y = 0, lands half the level's height above positionY.
        const double footY = level.positionY - (d.foot.y - level.height * 0.5) / kGroundPixelsPerUnit;
        // The foot is the bottom of the picture, so the centre lies half the scaled height above
        // it. Turn and stretch do not enter into this.
        const double centreY = footY + art->height * d.scale * 0.5 / kGroundPixelsPerUnit;
        // Rounded here and not when writing, so the record and the preview use the same numbers.
        placed.push_back(
            {art, rounded(footX), rounded(centreY), rounded(d.scale), d.solid, rounded(d.turn), rounded(d.stretch)});
    }
    return placed;
}

std::string levelRecord(const LevelDescription& level, const std::string& groundPath,
                        const std::vector<WorldDecoration>& decorations) {
    // The ordered variant keeps keys in the order they are added, where the plain json type would
    // sort them by name.
    nlohmann::ordered_json record;
    record["ground"] = groundPath;
    record["position"] = {rounded(level.positionX), rounded(level.positionY)};
    record["levelBombs"] = level.bombs;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const WorldDecoration& d : decorations) {
        nlohmann::ordered_json entry;
        entry["image"] = "art/deco_" + std::string(d.art->name) + ".png";
        entry["position"] = {d.x, d.y};
        entry["scale"] = d.scale;
        entry["solid"] = d.solid;
        // Only turned or widened objects carry these, so plain records stay short.
        if (d.turn != 0.0) entry["rotation"] = d.turn;
        if (d.stretch != 1.0) entry["stretch"] = d.stretch;
        list.push_back(entry);
    }
    record["decorations"] = list;
    // The key is left out when the level has no extra bomb. Its centre is converted like a
    // decoration's foot, with the same flip of y, but needs no lift by half a height.
    if (const auto& extra = level.extraBomb) {
        nlohmann::ordered_json entry;
        entry["position"] = {rounded(level.positionX + (extra->centre.x - level.width * 0.5) / kGroundPixelsPerUnit),
                             rounded(level.positionY - (extra->centre.y - level.height * 0.5) / kGroundPixelsPerUnit)};
        entry["prefabBomb"] = extra->kind;
        entry["activationMoment"] = extra->activationMoment;
        entry["numGiftBombs"] = extra->gifts;
        record["extraBomb"] = entry;
    }
    return record.dump(2) + "\n";
}

// Returns a reference into groups, so they must outlive its use. An unknown path gives one shared
// empty canvas, static so that the reference stays valid.
const Canvas& findArt(const std::vector<ArtList>& groups, const std::string& path) {
    for (const ArtList& group : groups)
        for (const NamedArt& art : group)
            if (art.path == path) return art.canvas;
    static const Canvas kNothing;
    return kNothing;
}

std::string readFile(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // A file that did not open leaves the stream failed, giving false. An empty file still counts
    // as read, since inserting no characters marks content as failed and not in.
    ok = static_cast<bool>(in) || in.eof();
    return content.str();
}

// Everything the look paints: pictures in groups, the records beside them,
// and each world's first view.
struct PaintedLook {
    // Searched by path in findArt, so the order of groups matters only for the contact sheet.
    std::vector<ArtList> groups;
    std::vector<NamedText> records;
    // Indexed by world number minus one.
    std::vector<Canvas> backdrops;
};

void generateLevels(const GeneratorOptions& options, const Font* font, const Font* labelFont,
                    const PaintedLook& look, Output& out, GeneratorReport& report) {
    // Grounds and labels grow together, one per drawn level. Previews either keep pace with them
    // or stay empty when there are no scenes, so one index serves all three.
    std::vector<Canvas> grounds;
    std::vector<Canvas> previews;
    std::vector<std::string> labels;
    const std::vector<ArtList>& art = look.groups;
    // One preview scene per world look; worlds without one use world 1's.
    std::vector<ScenePreview> scenes;
    for (const Canvas& backdrop : look.backdrops)
        scenes.emplace_back(SceneArt{backdrop, findArt(art, "art/launcher_back.png"),
                                     findArt(art, "art/launcher_front.png"), findArt(art, "art/bomb_plain.png")},
                            kPreviewWidth);
    // Later files for the same level replace earlier ones.
    std::map<std::pair<int, int>, LevelSource> byLevel;
    for (const LevelSource& s : findLevelSources(options.levelSources, report)) byLevel[{s.world, s.level}] = s;
    // The map is ordered by world and then level, which sets the order of the report and of the
    // contact sheets.
    for (const auto& [key, source] : byLevel) {
        const std::string sourceName = source.file.filename().string();
        bool readOk = false;
        const std::string text = readFile(source.file, readOk);
        // Skips before anything is added, so the parallel lists stay aligned.
        if (!readOk) {
            report.problems.push_back(sourceName + ": cannot be read; level skipped");
            continue;
        }
        ParsedLevel parsed = parseLevelDescription(text, sourceName, source.world, source.level);
        // Parse problems are reported but do not stop the level; it is drawn from whatever
        // description the parser returned.
        report.problems.insert(report.problems.end(), parsed.problems.begin(), parsed.problems.end());
        const LevelDescription& level = parsed.description;
        PaintedGround ground = paintGround(level, font);
        for (const std::string& p : ground.problems) report.problems.push_back(sourceName + ": " + p);
        const std::vector<WorldDecoration> decorations = placeDecorations(level, sourceName, report);

        const std::string name = "Level-" + std::to_string(level.world) + "-" + std::to_string(level.level);
        const std::string groundPath = "Levels/" + name + ".png";
        out.png(groundPath, ground.picture);
        out.text("Levels/" + name + ".json", levelRecord(level, groundPath, decorations));

        LevelSummary summary;
        summary.name = name;
        summary.width = level.width;
        summary.height = level.height;
        summary.opaquePixels = ground.opaquePixels;
        summary.bombs = static_cast<int>(level.bombs.size());
        // Ground cleared per bomb: 0.6 * pi * 50 * 50 is about 4712 pixels, so 47120 opaque pixels
        // need about 10 bombs.
        const double perBomb = kBlastUse * 3.14159265358979 * kBlastRadiusPixels * kBlastRadiusPixels;
        summary.bombsNeeded = static_cast<double>(ground.opaquePixels) / perBomb;
        summary.note = level.note;
        report.levels.push_back(summary);

        // The same decorations as in the record, now paired with their painted pictures. One whose
        // picture is not found gets the empty canvas.
        std::vector<PlacedDecoration> placed;
        for (const WorldDecoration& d : decorations)
            placed.push_back(
                {findArt(art, "art/deco_" + std::string(d.art->name) + ".png"), d.x, d.y, d.scale, d.turn, d.stretch});
        if (!scenes.empty()) {
            // World 2 uses scene 1. With three scenes, world 4 falls outside the range and uses
            // scene 0.
            const bool ownLook = level.world >= 1 && level.world <= static_cast<int>(scenes.size());
            const ScenePreview& scene = scenes[ownLook ? static_cast<std::size_t>(level.world - 1) : 0];
            previews.push_back(scene.show(ground.picture, level.positionX, level.positionY, placed));
        }
        // Moved only now, after the file, the summary and the preview have used the picture. The
        // canvas is kept for the contact sheet.
        grounds.push_back(std::move(ground.picture));
        labels.push_back(std::to_string(level.world) + "-" + std::to_string(level.level) + "  x" +
                         std::to_string(summary.bombs));
    }
    if (grounds.empty()) return;
    // The entries refer to canvases inside the vectors, so they are built after the loop. Growing
    // a vector later could move its elements and leave the references dangling.
    std::vector<SheetEntry> groundEntries, previewEntries;
    for (std::size_t i = 0; i < grounds.size(); ++i) {
        groundEntries.push_back({labels[i], grounds[i]});
        if (i < previews.size()) previewEntries.push_back({labels[i], previews[i]});
    }
    out.png("art/contact_levels.png", contactSheet(groundEntries, 5, 280, 165, labelFont));
    // The cells have the preview width and a 16:9 height, 400 x 225.
    out.png("art/preview_levels.png",
            contactSheet(previewEntries, 4, kPreviewWidth, kPreviewWidth * 9 / 16, labelFont));
}

// Without everything, it stops after the sky, launcher, bombs and decorations. A null font is
// passed on to the painters that draw lettering.
PaintedLook paintLook(const Font* font, bool everything) {
    PaintedLook look;
    // The sky comes first because its backdrops are also the input of paintMenus at the end.
    SkyLook sky = paintSky();
    look.groups.push_back(std::move(sky.art));
    look.records = std::move(sky.records);
    look.backdrops = std::move(sky.backdrops);
    look.groups.push_back(paintLauncher());
    look.groups.push_back(paintBombs());
    look.groups.push_back(paintDecorations());
    if (!everything) return look;  // what the level previews need
    look.groups.push_back(paintEffects());
    look.groups.push_back(paintInterface());
    look.groups.push_back(paintIcons());
    look.groups.push_back(paintAppIcons());
    look.groups.push_back(paintPraise(font));
    look.groups.push_back(paintGuides(font));
    look.groups.push_back(paintMenus(look.backdrops));
    return look;
}

// Saves each picture and lists it on one sheet under its bare file name, so "art/bomb_plain.png"
// is labelled "bomb_plain". The entries refer to canvases inside look, which stays unchanged
// throughout.
void writeLook(const PaintedLook& look, const Font* labelFont, Output& out) {
    std::vector<SheetEntry> entries;
    for (const ArtList& group : look.groups)
        for (const NamedArt& art : group) {
            out.png(art.path, art.canvas);
            entries.push_back({fs::path(art.path).stem().string(), art.canvas});
        }
    for (const NamedText& record : look.records) out.text(record.path, record.content);
    out.png("art/contact_look.png", contactSheet(entries, 10, 150, 120, labelFont));
}

}  // namespace

GeneratorReport generateArt(const GeneratorOptions& options) {
    GeneratorReport report;
    std::string fontError;
    const std::unique_ptr<Font> font = Font::open(options.fontFile, 160, fontError);
    // The small size is for contact sheet labels and is tried only if the large one opened. A null
    // font means no labels.
    const std::unique_ptr<Font> labelFont = font ? Font::open(options.fontFile, 11, fontError) : nullptr;
    if (!font) report.problems.push_back(fontError + "; lettering left out");
    Output out(options.assetRoot, report);
    if (!options.levels && !options.look) return report;
    // Painted even when only levels are wanted, since their previews need backdrops, launcher,
    // bomb and decorations. In that case options.look is false and the remaining groups are
    // skipped.
    const PaintedLook look = paintLook(font.get(), options.look);
    if (options.look) writeLook(look, labelFont.get(), out);
    if (options.levels) generateLevels(options, font.get(), labelFont.get(), look, out, report);
    return report;
}

}  // namespace artgen
