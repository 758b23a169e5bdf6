/*
 * Turns level asset text into level definitions and hooks that parser into the resource loader.
 * Registration installs a callback that reads a file and passes its text to the parser, which
 * rejects a level without an id but accepts one without a skill tree.
 */
#include "run/LevelAssetFile.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/resources/Resources.h"

namespace velmora {

namespace {

using engine::Json;

// Leaves `out` untouched when the member is absent, which is how the defaults of a new definition
// survive.
template <class T> void ReadIfPresent(const Json& object, const char* member, T& out) {
    if (const auto found = object.find(member); found != object.end()) {
        engine::JsonFields::Read(*found, out);
    }
}

} // namespace

std::shared_ptr<LevelDefinition> LevelAssetFile::FromJson(std::string_view text, const std::string& assetName) {
    const std::optional<Json> document = engine::JsonFields::ParseObject(text);
    if (!document) {
        engine::Log::Warning("Level asset is not a JSON object: " + assetName);
        return nullptr;
    }
    auto level = std::make_shared<LevelDefinition>();
    ReadIfPresent(*document, "id", level->id);
    if (level->id.empty()) {
        engine::Log::Warning("Level asset has no id: " + assetName);
        return nullptr;
    }
    ReadIfPresent(*document, "title", level->title);
    ReadIfPresent(*document, "order", level->order);
    ReadIfPresent(*document, "scenePath", level->scenePath);
    ReadIfPresent(*document, "leaderboardName", level->leaderboardName);
    ReadIfPresent(*document, "leaderboardLabel", level->leaderboardLabel);
    ReadIfPresent(*document, "archivedLeaderboards", level->archivedLeaderboards);
    std::string treePath;
    ReadIfPresent(*document, "skillTree", treePath);
    if (!treePath.empty()) {
        level->skillTree = SkillTreeDefinition::Load(treePath);
    }
    // Catches both an absent tree path and a failed load. The level is still returned, so it can
    // be listed, but the catalog's save check refuses it.
    if (!level->skillTree) {
        engine::Log::Warning("Level " + level->id + " has no skill tree; no save can be loaded for it.");
    }
    ReadIfPresent(*document, "prototype", level->prototype);
    return level;
}

void LevelAssetFile::Register() {
    // The static's initializer runs once, so repeated calls install one loader. For "deep.level"
    // the stem "deep" names the asset in warnings.
    static const bool registered = [] {
        engine::Resources::RegisterLoader<LevelDefinition>(
            {".level"}, [](const std::filesystem::path& file) -> std::shared_ptr<LevelDefinition> {
                const std::optional<std::string> text = engine::File::ReadAllText(file);
                return text ? FromJson(*text, file.stem().string()) : nullptr;
            });
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace velmora
