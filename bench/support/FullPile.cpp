#include "support/FullPile.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "tools/PlayerWorldRaycast.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace velmora::bench {

FullPile::FullPile() {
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

} // namespace velmora::bench
