#include "VaultBenchScene.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "tools/PlayerWorldRaycast.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"

#include <string>

namespace velmora::bench {

FullPile::FullPile() {
    CoinAssets::Register();
    engine::GameObject& floor = engine::GameObject::Create("Floor");
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>().SetSize({80.0f, 1.0f, 80.0f});
    engine::GameObject& fieldObject = engine::GameObject::Create("Coin field");
    engine::GameObject& pileObject = fieldObject.CreateChild("Granular pile");
    {
        engine::BuildScope build;
        pile = &pileObject.AddComponent<GranularCoinPile>();
        auto mesh = std::make_shared<engine::Mesh>("Coin");
        mesh->SetBounds(engine::Bounds::FromCenterSize({0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.03f}));
        pile->Configure(mesh, nullptr, {0.7f, 0.7f, 0.7f}, {270.0f, 0.0f, 0.0f});
        pile->SetWorldCasts(std::make_unique<PlayerWorldRaycast>());
        field = &fieldObject.AddComponent<CoinFieldManager>();
    }
    field->ConfigureGranular(*pile);
    pile->Model()->SettleForSpawn();
    pile->RefreshCollision();
}

AuthoredSkill Node(std::int32_t id, std::int32_t branch, std::int32_t parent) {
    AuthoredSkill node;
    node.id = id;
    node.name = "Skill " + std::to_string(id);
    node.branch = branch;
    node.tier = parent < 0 ? 0 : 1;
    node.parentId = parent;
    return node;
}

std::shared_ptr<const LevelDefinition> Level(std::initializer_list<AuthoredSkill> nodes) {
    auto tree = std::make_shared<SkillTreeDefinition>();
    tree->id = "vault-machines-bench";
    for (std::int32_t branch = 0; branch < 7; ++branch) {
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
