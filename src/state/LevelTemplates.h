#pragma once
// The level templates of the resource folder "Levels": one data file
// "Levels/<prefix>-<world>-<level>.json" per level, turned into a template
// named after the file (without ".json") whose `fields` hold the parsed JSON.
// The level scene gives the templates their content with SetBuilder; until
// it does, instantiating one builds only the root object.
//
// A level is found by the pieces of the template's name split at '-': the
// second is the world, the third the level, compared as exact decimal text
// ("05" is not 5). Names that do not have exactly three pieces are a content
// error: they are logged and left out, and so are files whose content the
// record check (set by the level scene) refuses.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace zb {

class LevelTemplates : public engine::EngineSystem {
public:
    static constexpr const char* kFolder = "Levels";
    static constexpr const char* kExtension = ".json";
    // A level record is under a kilobyte; larger files are refused unread.
    static constexpr std::uintmax_t kMaxRecordBytes = 256u * 1024u;

    using Builder = std::function<void(engine::GameObject& root, const nlohmann::json& fields)>;
    // Whether a level's fields can be played; fills `error` when not.
    using RecordCheck = std::function<bool(const nlohmann::json& fields, std::string& error)>;

    // Registers the loader of the "Levels" folder with the runtime's resources.
    explicit LevelTemplates(engine::Runtime& runtime);

    static LevelTemplates& Of(engine::Runtime& runtime);

    // Builds the content of an instantiated level template from its fields.
    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    // Level files whose fields fail `check` are logged and left out of LoadAll.
    void SetRecordCheck(RecordCheck check) { check_ = std::move(check); }

    // Every usable level template of the folder (from files and from code),
    // in the folder's listing order.
    std::vector<engine::Template> LoadAll();

    // Why the level file of (`world`, `level`) was left out by the last
    // LoadAll (too large, not JSON, a record that cannot be played); none
    // when it was not refused (or there is no such file).
    std::optional<std::string> RefusalOf(int64_t world, int64_t level) const;

    static bool HasThreePieces(std::string_view name);
    // Whether `name` is the template of (`world`, `level`). Takes 64-bit
    // numbers so that "the level after" the largest one needs no overflow.
    static bool Matches(std::string_view name, int64_t world, int64_t level);

private:
    void Refuse(const std::string& name, const std::string& reason);

    engine::Runtime& runtime_;
    Builder builder_;
    RecordCheck check_;
    std::map<std::string, std::string> refusals_;  // template name -> why it was left out
};

}  // namespace zb
