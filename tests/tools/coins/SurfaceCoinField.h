#pragma once

// A heightfield coin field of 8 x 8 cells of 1 m with a low mound, carrying surface coins of the coin mesh laid flat
// at full size, for the cases of the heightfield's burst coins and surface pickups.

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/SurfaceCoinRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"

namespace velmora::test {

/// The field; its surface coins are on its object. Needs the coin assets registered.
inline CoinFieldManager& MakeSurfaceCoinField() {
    auto& field = engine::GameObject::Create("Coin field").AddComponent<CoinFieldManager>();
    field.Configure(8, 8, 1.0f, 2.0f, 1.0f);
    auto& surface = field.GetGameObject().AddComponent<SurfaceCoinRenderer>();
    SurfaceCoinSettings settings;
    settings.meshScale = engine::Vector3{1.0f};
    settings.meshRotation = {270.0f, 0.0f, 0.0f};
    surface.SetSettings(settings);
    surface.Configure(field, engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath),
                      engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath), settings.meshScale,
                      settings.meshRotation);
    surface.Initialize();
    return field;
}

} // namespace velmora::test
