/*
 * Builds an authored skill tree from the text of a JSON asset. Loading by path fetches the text
 * and hands it to the parser, which fills a default tree member by member, then validates the
 * whole. A missing asset, text that is not an object and a tree that fails validation each end in
 * a logged warning and a null result, so callers must test the pointer.
 */
#include "progression/SkillTreeDefinition.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <stdexcept>

// A tree asset is one JSON object with the fields of SkillTreeDefinition, in order: "id", "useVaultCatalog",
// "branches" (objects with "name" and "rootId"), "nodes" (objects with the fields of AuthoredSkill, "requires" for
// the required ids, "icon" and "reward" as ItemId numbers, "bonuses" an object of SkillBonuses fields),
// "pointThresholds" and "freeplayPointCost". A missing field keeps its default; unknown names are ignored.

namespace velmora {

namespace {

using engine::Json;

// Leaves `out` untouched when the member is absent, which is how the defaults of the target
// structs survive a sparse asset.
template <class T> void ReadIfPresent(const Json& object, const char* member, T& out) {
    if (const auto found = object.find(member); found != object.end()) {
        engine::JsonFields::Read(*found, out);
    }
}

// An entry that is not an object becomes a default node instead of being skipped; whether the tree
// is still acceptable is left to the validation at the end.
AuthoredSkill ReadNode(const Json& json) {
    AuthoredSkill node;
    if (!json.is_object()) {
        return node;
    }
    ReadIfPresent(json, "id", node.id);
    ReadIfPresent(json, "name", node.name);
    ReadIfPresent(json, "description", node.description);
    ReadIfPresent(json, "cost", node.cost);
    ReadIfPresent(json, "branch", node.branch);
    ReadIfPresent(json, "tier", node.tier);
    ReadIfPresent(json, "lane", node.lane);
    ReadIfPresent(json, "icon", node.icon);
    ReadIfPresent(json, "parentId", node.parentId);
    ReadIfPresent(json, "excludesId", node.excludesId);
    ReadIfPresent(json, "connections", node.connections);
    // The field is named differently from the JSON member because `requires` is a C++ keyword.
    ReadIfPresent(json, "requires", node.requiredIds);
    ReadIfPresent(json, "bonuses", node.bonuses);
    ReadIfPresent(json, "grantsItem", node.grantsItem);
    ReadIfPresent(json, "mastery", node.mastery);
    ReadIfPresent(json, "mechanic", node.mechanic);
    ReadIfPresent(json, "reward", node.reward);
    ReadIfPresent(json, "minimumCoins", node.minimumCoins);
    return node;
}

SkillTreeBranch ReadBranch(const Json& json) {
    SkillTreeBranch branch;
    if (json.is_object()) {
        ReadIfPresent(json, "name", branch.name);
        ReadIfPresent(json, "rootId", branch.rootId);
    }
    return branch;
}

// A missing member or one that is not an array gives an empty list. Otherwise the result has one
// element per array item in the same order, which matters for branches because they are looked up
// by position.
template <class T, class Reader> std::vector<T> ReadList(const Json& object, const char* member, Reader read) {
    std::vector<T> list;
    if (const auto found = object.find(member); found != object.end() && found->is_array()) {
        for (const Json& item : *found) {
            list.push_back(read(item));
        }
    }
    return list;
}

} // namespace

std::unique_ptr<SkillTreeDefinition> SkillTreeDefinition::FromJson(std::string_view text, std::string assetName) {
    const std::optional<Json> document = engine::JsonFields::ParseObject(text);
    if (!document) {
        engine::Log::Warning("Skill tree asset is not a JSON object: " + assetName);
        return nullptr;
    }
    auto tree = std::make_unique<SkillTreeDefinition>();
    tree->name = std::move(assetName);
    ReadIfPresent(*document, "id", tree->id);
    ReadIfPresent(*document, "useVaultCatalog", tree->useVaultCatalog);
    tree->branches = ReadList<SkillTreeBranch>(*document, "branches", ReadBranch);
    tree->nodes = ReadList<AuthoredSkill>(*document, "nodes", ReadNode);
    ReadIfPresent(*document, "pointThresholds", tree->pointThresholds);
    ReadIfPresent(*document, "freeplayPointCost", tree->freeplayPointCost);
    // Validation runs last because it needs the complete tree. Only `std::logic_error` and types
    // derived from it, such as `std::invalid_argument`, become a refusal; other exceptions pass on
    // to the caller.
    try {
        tree->Validate();
    } catch (const std::logic_error& fault) {
        engine::Log::Warning(std::string("Skill tree refused: ") + fault.what());
        return nullptr;
    }
    return tree;
}

std::unique_ptr<SkillTreeDefinition> SkillTreeDefinition::Load(const std::string& path) {
    const std::shared_ptr<engine::TextAsset> asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) {
        engine::Log::Warning("Missing skill tree asset: " + path);
        return nullptr;
    }
    // The asset's own name, not `path`, becomes the tree's name and appears in the parser's
    // warning for text that is not an object.
    return FromJson(asset->text, asset->name);
}

} // namespace velmora
