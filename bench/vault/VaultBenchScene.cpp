/*
 * Builds small skill trees in memory, with Level making the roots through Node and then appending
 * the caller's nodes unchecked.
 */
#include "VaultBenchScene.h"

#include <string>

namespace velmora::bench {

AuthoredSkill Node(std::int32_t id, std::int32_t branch, std::int32_t parent) {
    AuthoredSkill node;
    node.id = id;
    node.name = "Skill " + std::to_string(id);
    node.branch = branch;
    // A negative parent marks a root; any other parent gives tier 1, however deep it sits.
    node.tier = parent < 0 ? 0 : 1;
    node.parentId = parent;
    return node;
}

std::shared_ptr<const LevelDefinition> Level(std::initializer_list<AuthoredSkill> nodes) {
    auto tree = std::make_shared<SkillTreeDefinition>();
    tree->id = "vault-machines-bench";
    for (std::int32_t branch = 0; branch < 7; ++branch) {
        // Branch 6 gets root 1600, the parent id that callers pass for skills such as 1621.
        tree->branches.push_back({"BRANCH " + std::to_string(branch), 1000 + 100 * branch});
        tree->nodes.push_back(Node(1000 + 100 * branch, branch, -1));
    }
    tree->nodes.insert(tree->nodes.end(), nodes.begin(), nodes.end());
    auto level = std::make_shared<LevelDefinition>();
    level->id = "vault";
    level->title = "vault";
    level->skillTree = std::move(tree);
    return level;
}

} // namespace velmora::bench
