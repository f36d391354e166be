/*
 * Turns level files into templates in two stages and remembers why a file was turned down. The
 * loader registered by the constructor checks size and JSON syntax; LoadAll then filters the
 * folder's templates by name and by the record check. Both stages write to one map of reasons,
 * which RefusalOf searches by world and level. The builder and the check are looked up when used,
 * so they can be set after construction.
 */
#include "state/LevelTemplates.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace zb {

namespace {

// The pieces of `name` split at every '-'; at most `limit` + 1 are produced,
// the last one holding whatever follows.
std::vector<std::string_view> SplitAtDashes(std::string_view name, size_t limit) {
    // With limit 3, "a-1-2-b-c" gives "a", "1", "2" and "b-c"; a name without dashes gives one
    // piece, itself.
    std::vector<std::string_view> pieces;
    size_t begin = 0;
    while (pieces.size() < limit) {
        const size_t dash = name.find('-', begin);
        if (dash == std::string_view::npos) break;
        pieces.push_back(name.substr(begin, dash - begin));
        begin = dash + 1;
    }
    pieces.push_back(name.substr(begin));
    return pieces;
}

}  // namespace

LevelTemplates::LevelTemplates(engine::Runtime& runtime) : runtime_(runtime) {
    runtime_.resources().RegisterFolderLoader(
        kFolder, kExtension, [this](const std::filesystem::path& file) -> std::optional<engine::Template> {
            const std::string name = file.stem().string();
            std::error_code ec;
            // A failed size query does not refuse the file here: it goes on to ReadText, which is
            // given the same limit.
            if (const std::uintmax_t size = std::filesystem::file_size(file, ec); !ec && size > kMaxRecordBytes) {
                Refuse(name, "its file is " + std::to_string(size) + " bytes, more than the " +
                                 std::to_string(kMaxRecordBytes) + " a level record may have");
                return std::nullopt;
            }
            const std::optional<std::string> text =
                runtime_.resources().ReadText(std::string(kFolder) + "/" + file.filename().string(), kMaxRecordBytes);
            if (!text) {
                refusals_[name] = "its file cannot be read";
                return std::nullopt;
            }
            nlohmann::json fields = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
            if (fields.is_discarded() || !fields.is_object()) {
                Refuse(name, "it is not a JSON object");
                return std::nullopt;
            }
            engine::Template level;
            level.name = file.stem().string();
            // The copy for the build function must be taken before `fields` is moved into the
            // template; copies of that function then share one JSON value.
            auto shared = std::make_shared<const nlohmann::json>(fields);
            level.fields = std::move(fields);
            // Captures `this`, so this system must outlive any use of the template's build
            // function.
            level.build = [this, shared](engine::GameObject& root) {
                if (builder_) builder_(root, *shared);
            };
            return level;
        });
}

LevelTemplates& LevelTemplates::Of(engine::Runtime& runtime) { return runtime.System<LevelTemplates>(); }

void LevelTemplates::Refuse(const std::string& name, const std::string& reason) {
    engine::Log::Error("level template '" + name + "' skipped: " + reason);
    refusals_[name] = reason;
}

std::optional<std::string> LevelTemplates::RefusalOf(int64_t world, int64_t level) const {
    // The prefix is not part of the question, so every name is tested; if several match, the first
    // in name order answers.
    for (const auto& [name, reason] : refusals_) {
        if (Matches(name, world, level)) return reason;
    }
    return std::nullopt;
}

std::vector<engine::Template> LevelTemplates::LoadAll() {
    std::vector<engine::Template> usable;
    for (const engine::Template* level : runtime_.resources().LoadAll(kFolder)) {
        if (!HasThreePieces(level->name)) {
            engine::Log::Error("level template '" + level->name +
                               "' skipped: its name must be three pieces joined by '-' (prefix-world-level)");
            continue;
        }
        // Without a check set, every well-named template passes.
        if (std::string error; check_ && !check_(level->fields, error)) {
            Refuse(level->name, error);
            continue;
        }
        // A template accepted now loses any reason kept from an earlier load.
        refusals_.erase(level->name);
        usable.push_back(*level);
    }
    return usable;
}

// The limit of 3 leaves room for a fourth piece, which is how "a-1-2-b" is told from "a-1-2".
bool LevelTemplates::HasThreePieces(std::string_view name) { return SplitAtDashes(name, 3).size() == 3; }

bool LevelTemplates::Matches(std::string_view name, int64_t world, int64_t level) {
    const std::vector<std::string_view> pieces = SplitAtDashes(name, 3);
    // The size test comes first because it guards the two indexed reads.
    return pieces.size() >= 3 && pieces[1] == std::to_string(world) && pieces[2] == std::to_string(level);
}

}  // namespace zb
