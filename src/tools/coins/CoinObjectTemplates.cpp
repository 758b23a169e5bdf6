#include "tools/coins/CoinObjectTemplates.h"

#include "tools/coins/CosmeticCoin.h"
#include "tools/coins/PhysicsBurstCoin.h"
#include "tools/coins/ThrowableObject.h"

#include "coins/CoinAssets.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace velmora {

namespace {

constexpr float BurstCoinMass = 0.02f;
/// The burst coin's collider is this much thicker than the coin, so thin coins do not tunnel through the floor.
constexpr float ColliderThickening = 1.6f;
const engine::Vector3 BarSize{0.25f, 0.045f, 0.07f};
/// The bar's top face is this share of its base along its length and its width.
constexpr float TopLength = 0.84f;
constexpr float TopWidth = 0.72f;
/// The share of the gold's own colour a loose coin glows with: about what the key light leaves on a coin lying face
/// up, less what it still gets turned away.
constexpr float LooseGoldGlow = 0.4f;

std::shared_ptr<engine::Material> MakeLooseGold() {
    const std::shared_ptr<engine::Material> gold =
        engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath);
    if (gold == nullptr) {
        return nullptr;
    }
    auto loose = std::make_shared<engine::Material>(*gold);
    loose->SetName("Loose gold coin");
    const engine::Color colour = gold->MainColor();
    loose->EnableKeyword("_EMISSION");
    loose->SetColor("_EmissionColor",
                    engine::Color{colour.r * LooseGoldGlow, colour.g * LooseGoldGlow, colour.b * LooseGoldGlow, 1.0f});
    return loose;
}

void AddCoinMesh(engine::GameObject& root) {
    root.AddComponent<engine::MeshFilter>(engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath));
    // Like the pile's coins, loose coins throw no shadows.
    root.AddComponent<engine::MeshRenderer>(
            engine::Resources::Load<engine::Material>(CoinObjectTemplates::LooseGoldPath))
        .SetShadowCasting(engine::ShadowCastingMode::Off);
    root.GetTransform().SetLocalScale(engine::Vector3{CoinObjectTemplates::CoinDrawScale});
}

void BuildFlyingCoin(engine::GameObject& root) {
    AddCoinMesh(root);
    root.AddComponent<CosmeticCoin>();
}

void BuildBurstCoin(engine::GameObject& root) {
    AddCoinMesh(root);
    auto& collider = root.AddComponent<engine::BoxCollider>();
    if (const auto mesh = engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath)) {
        engine::Vector3 size = mesh->GetBounds().Size();
        // The thinnest side is the coin's thickness.
        float& thickness = size.x <= size.y && size.x <= size.z ? size.x : size.y <= size.z ? size.y : size.z;
        thickness *= ColliderThickening;
        collider.SetCenter(mesh->GetBounds().center);
        collider.SetSize(size);
    }
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(BurstCoinMass);
    body.SetKinematic(true);
    root.AddComponent<PhysicsBurstCoin>();
}

/// A unit cube whose top face is narrowed, scaled to the bar.
std::shared_ptr<engine::Mesh> TaperedBar() {
    std::shared_ptr<engine::Mesh> bar = engine::Primitives::CreateMesh(engine::PrimitiveType::Cube);
    std::vector<engine::Vector3> vertices = bar->Vertices();
    for (engine::Vector3& vertex : vertices) {
        const bool top = vertex.y > 0.0f;
        vertex = engine::Vector3{vertex.x * (top ? TopLength : 1.0f), vertex.y, vertex.z * (top ? TopWidth : 1.0f)};
        vertex *= BarSize;
    }
    bar->SetVertices(std::move(vertices));
    bar->RecalculateNormals();
    bar->RecalculateBounds();
    bar->SetName("Gold bar");
    return bar;
}

void BuildGoldBar(engine::GameObject& root) {
    root.AddComponent<engine::MeshFilter>(TaperedBar());
    root.AddComponent<engine::MeshRenderer>(engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath));
    root.AddComponent<engine::BoxCollider>().SetSize(BarSize);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(CoinObjectTemplates::GoldBarMass);
    root.AddComponent<ThrowableObject>();
}

} // namespace

void CoinObjectTemplates::Register() {
    engine::Resources::RegisterGenerator<engine::Material>(LooseGoldPath, MakeLooseGold);
    engine::SceneManager::RegisterTemplate(FlyingCoinPath, BuildFlyingCoin);
    engine::SceneManager::RegisterTemplate(BurstCoinPath, BuildBurstCoin);
    engine::SceneManager::RegisterTemplate(GoldBarPath, BuildGoldBar);
}

} // namespace velmora
