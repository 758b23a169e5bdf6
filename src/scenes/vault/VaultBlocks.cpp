#include "scenes/vault/VaultBlocks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"

namespace velmora {

std::shared_ptr<engine::Material> LitMaterial(const std::string& name, const engine::Color& colour) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    material->SetName(name);
    material->SetMainColor(colour);
    return material;
}

std::shared_ptr<engine::Material> GlowMaterial(const std::string& name, const engine::Color& colour) {
    auto material = LitMaterial(name, engine::Color{colour.r * 0.3f, colour.g * 0.3f, colour.b * 0.3f, 1.0f});
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", colour);
    return material;
}

VaultMaterials VaultMaterials::Make() {
    VaultMaterials materials;
    materials.concrete = LitMaterial("CastConcrete floor", engine::Color{0.5f, 0.48f, 0.45f, 1.0f});
    materials.wall = LitMaterial("CastConcrete wall", engine::Color{0.38f, 0.36f, 0.34f, 1.0f});
    materials.farWall = LitMaterial("Chute wall", engine::Color{0.38f, 0.36f, 0.34f, 1.0f});
    materials.ceiling = LitMaterial("CastConcrete ceiling", engine::Color{0.42f, 0.4f, 0.37f, 1.0f});
    materials.steel = LitMaterial("Painted steel", engine::Color{0.28f, 0.3f, 0.33f, 1.0f});
    materials.railing = LitMaterial("Safety yellow railing", engine::Color{0.85f, 0.66f, 0.12f, 1.0f});
    materials.lamp = LitMaterial("Signal lamp glass", engine::Color{1.0f, 0.75f, 0.3f, 1.0f});
    materials.enamel = LitMaterial("Terminal enamel", engine::Color{0.62f, 0.6f, 0.52f, 1.0f});
    materials.bezel = LitMaterial("Terminal bezel", engine::Color{0.08f, 0.09f, 0.1f, 1.0f});
    return materials;
}

engine::GameObject& VaultShape(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                               const engine::Vector3& centre, const engine::Vector3& size,
                               const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& object = parent != nullptr ? parent->CreateChild(name) : scene.CreateGameObject(name);
    object.GetTransform().SetLocalPosition(centre);
    object.GetTransform().SetLocalScale(size);
    object.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(engine::PrimitiveType::Cube));
    object.AddComponent<engine::MeshRenderer>(material);
    return object;
}

engine::GameObject& VaultBlock(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                               const engine::Vector3& centre, const engine::Vector3& size,
                               const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& object = VaultShape(scene, parent, name, centre, size, material);
    object.AddComponent<engine::BoxCollider>();
    return object;
}

engine::GameObject& VaultRamp(engine::Scene& scene, const std::string& name, const engine::Vector3& from,
                              const engine::Vector3& to, float width, float thickness,
                              const std::shared_ptr<engine::Material>& material) {
    const engine::Vector3 along = to - from;
    const float length = engine::Vec3::Magnitude(along);
    const engine::Quaternion turn = engine::Quat::LookRotation(along);
    // The walking face runs from `from` to `to`; the box hangs below it.
    const engine::Vector3 centre = (from + to) * 0.5f - turn * engine::Vector3{0.0f, thickness * 0.5f, 0.0f};
    engine::GameObject& ramp = VaultBlock(scene, nullptr, name, centre, {width, thickness, length}, material);
    ramp.GetTransform().SetRotation(turn);
    return ramp;
}

} // namespace velmora
