/*
 * Turns a level's JSON record into a LevelContent, or refuses it with a reason in `error`.
 * ParseLevelContent takes the fields in a fixed order and stops at the first bad one, passing
 * decorations and the extra bomb to readers of their own. Those share small readers for numbers,
 * points and integers, which only return false and leave the wording of the message to their
 * caller. The result is built in a local, so a refused record gives its caller nothing
 * half-filled.
 */
#include "bombs/LevelContent.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

namespace zb {
namespace {

// Positions and scales beyond this are nonsense for a scene a few units wide.
constexpr double kLargestCoordinate = 1.0e6;

// The limit is tested on the double, before narrowing: 1e300 is refused here instead of
// overflowing the float. `out` keeps its old value on failure, and JSON integers pass as well as
// fractions.
bool ReadNumber(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > kLargestCoordinate) return false;
    out = static_cast<float>(v);
    return true;
}

// When the second number is bad, `out.x` has already been overwritten, so a caller must discard
// the point on false.
bool ReadPoint(const nlohmann::json& value, engine::Vec2& out) {
    if (!value.is_array() || value.size() != 2) return false;
    return ReadNumber(value[0], out.x) && ReadNumber(value[1], out.y);
}

// Optional fields keep the defaults of LevelDecoration only when their key is absent; a key that
// is present with a null value is refused like any other wrong type.
bool ReadDecoration(const nlohmann::json& entry, LevelDecoration& out, std::string& error) {
    if (!entry.is_object()) {
        error = "a decoration is not an object";
        return false;
    }
    const auto image = entry.find("image");
    if (image == entry.end() || !image->is_string() || !IsAssetPath(image->get<std::string>())) {
        error = "a decoration has no \"image\" (a path inside the asset folder)";
        return false;
    }
    // Stored before the remaining checks because their messages quote it.
    out.image = image->get<std::string>();
    const auto position = entry.find("position");
    if (position == entry.end() || !ReadPoint(*position, out.position)) {
        error = "decoration \"" + out.image + "\" has no valid \"position\"";
        return false;
    }
    if (const auto scale = entry.find("scale"); scale != entry.end()) {
        // The sign is tested after the conversion to float, so a positive value too small for a
        // float, such as 1e-60, has become 0 and is refused too.
        if (!ReadNumber(*scale, out.scale) || !(out.scale > 0.f)) {
            error = "decoration \"" + out.image + "\" has an invalid \"scale\"";
            return false;
        }
    }
    if (const auto solid = entry.find("solid"); solid != entry.end()) {
        if (!solid->is_boolean()) {
            error = "decoration \"" + out.image + "\" has an invalid \"solid\"";
            return false;
        }
        out.solid = solid->get<bool>();
    }
    if (const auto rotation = entry.find("rotation"); rotation != entry.end()) {
        if (!ReadNumber(*rotation, out.rotation)) {
            error = "decoration \"" + out.image + "\" has an invalid \"rotation\"";
            return false;
        }
    }
    if (const auto stretch = entry.find("stretch"); stretch != entry.end()) {
        if (!ReadNumber(*stretch, out.stretch) || !(out.stretch > 0.f)) {
            error = "decoration \"" + out.image + "\" has an invalid \"stretch\"";
            return false;
        }
    }
    return true;
}

bool ReadInteger(const nlohmann::json& value, int lowest, int highest, int32_t& out) {
    // A number written with a fraction is refused even when it is whole, so 2.0 does not pass for
    // 2.
    if (!value.is_number_integer()) return false;
    const auto v = value.get<int64_t>();
    // Compared in 64 bits before narrowing; 4294967297 is refused here, where a cast made first
    // would have turned it into 1.
    if (v < lowest || v > highest) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ReadExtraBomb(const nlohmann::json& entry, LevelExtraBomb& out, std::string& error) {
    if (!entry.is_object()) {
        error = "\"extraBomb\" is not an object";
        return false;
    }
    const auto position = entry.find("position");
    if (position == entry.end() || !ReadPoint(*position, out.position)) {
        error = "\"extraBomb\" has no valid \"position\"";
        return false;
    }
    const auto prefab = entry.find("prefabBomb");
    if (prefab == entry.end() || !prefab->is_string() || prefab->get<std::string>().empty()) {
        error = "\"extraBomb\" has no \"prefabBomb\" (a bomb name)";
        return false;
    }
    out.prefabBomb = prefab->get<std::string>();
    if (const auto moment = entry.find("activationMoment"); moment != entry.end()) {
        if (!ReadInteger(*moment, -1, LevelExtraBomb::kLatestActivation, out.activationMoment)) {
            error = "\"extraBomb\" has an invalid \"activationMoment\" (-1.." +
                    std::to_string(LevelExtraBomb::kLatestActivation) + ")";
            return false;
        }
    }
    if (const auto gifts = entry.find("numGiftBombs"); gifts != entry.end()) {
        // Both ends are included: 1 and kMostGifts pass, 0 does not.
        if (!ReadInteger(*gifts, 1, LevelExtraBomb::kMostGifts, out.numGiftBombs)) {
            error =
                "\"extraBomb\" has an invalid \"numGiftBombs\" (1.." + std::to_string(LevelExtraBomb::kMostGifts) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace

// Judges the text of the path alone and never looks at the disk, so a path that passes may still
// name no file.
bool IsAssetPath(const std::string& path) {
    if (path.empty()) return false;
    const std::filesystem::path p(path);
    // The root tests are needed beside is_absolute: on Windows "C:a.png" and "/a.png" are not
    // absolute, yet both leave the asset folder.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        // Whole path parts are compared, so "a..b.png" passes, while "art/../a.png" is refused
        // even though it would end up inside.
        if (part == "..") return false;
    }
    return true;
}

std::optional<LevelContent> ParseLevelContent(const nlohmann::json& record, std::string& error) {
    if (!record.is_object()) {
        error = "the record is not a JSON object";
        return std::nullopt;
    }
    LevelContent content;
    const auto ground = record.find("ground");
    // The order matters: the end iterator must not be dereferenced, and get<std::string>() throws
    // on a value that is not a string.
    if (ground == record.end() || !ground->is_string() || !IsAssetPath(ground->get<std::string>())) {
        error = "no \"ground\" picture (a path inside the asset folder)";
        return std::nullopt;
    }
    content.ground = ground->get<std::string>();

    const auto position = record.find("position");
    if (position == record.end() || !ReadPoint(*position, content.position)) {
        error = "no valid \"position\" (two numbers)";
        return std::nullopt;
    }

    const auto bombs = record.find("levelBombs");
    if (bombs == record.end() || !bombs->is_array() || bombs->empty()) {
        error = "no \"levelBombs\" (a non-empty list of bomb names)";
        return std::nullopt;
    }
    // Tested before the loop, so an oversized list is refused without copying any name.
    if (bombs->size() > LevelContent::kMaxBombs) {
        error = "\"levelBombs\" holds " + std::to_string(bombs->size()) + " bombs, more than the " +
                std::to_string(LevelContent::kMaxBombs) + " a level may have";
        return std::nullopt;
    }
    for (const nlohmann::json& name : *bombs) {
        if (!name.is_string() || name.get<std::string>().empty()) {
            error = "\"levelBombs\" holds something that is not a bomb name";
            return std::nullopt;
        }
        // Order and repeats are kept, since the list is the launch order; a name is not checked
        // against the bomb templates here.
        content.levelBombs.push_back(name.get<std::string>());
    }

    if (const auto decorations = record.find("decorations"); decorations != record.end()) {
        if (!decorations->is_array()) {
            error = "\"decorations\" is not a list";
            return std::nullopt;
        }
        if (decorations->size() > LevelContent::kMaxDecorations) {
            error = "\"decorations\" holds " + std::to_string(decorations->size()) + " decorations, more than the " +
                    std::to_string(LevelContent::kMaxDecorations) + " a level may have";
            return std::nullopt;
        }
        for (const nlohmann::json& entry : *decorations) {
            // Made anew for each entry, so a scale or rotation set by one decoration cannot carry
            // over to the next.
            LevelDecoration decoration;
            // One bad decoration refuses the whole record; `error` already holds the reason.
            if (!ReadDecoration(entry, decoration, error)) return std::nullopt;
            content.decorations.push_back(std::move(decoration));
        }
    }
    if (const auto extra = record.find("extraBomb"); extra != record.end()) {
        LevelExtraBomb extraBomb;
        if (!ReadExtraBomb(*extra, extraBomb, error)) return std::nullopt;
        // Assigned only after a successful read, so `extraBomb` stays empty when the key is
        // absent.
        content.extraBomb = std::move(extraBomb);
    }
    return content;
}

}  // namespace zb
