#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
class Scene;
} // namespace engine

namespace velmora {

/// The vault's surface materials, made once per scene build. Structure materials carry "CastConcrete" in their
/// names: the wall chutes keep their bodies clear of such surfaces. The pile's far wall, where the chutes hang with
/// their backs set into it, has a material of its own without that name.
struct VaultMaterials {
    std::shared_ptr<engine::Material> concrete;
    std::shared_ptr<engine::Material> wall;
    std::shared_ptr<engine::Material> farWall;
    std::shared_ptr<engine::Material> ceiling;
    std::shared_ptr<engine::Material> steel;
    std::shared_ptr<engine::Material> railing;
    std::shared_ptr<engine::Material> lamp;
    /// The terminals' pale cabinets and their dark screen bezels and desks.
    std::shared_ptr<engine::Material> enamel;
    std::shared_ptr<engine::Material> bezel;

    static VaultMaterials Make();
};

/// A lit material of `colour` named `name`.
std::shared_ptr<engine::Material> LitMaterial(const std::string& name, const engine::Color& colour);
/// A lit material named `name` that glows in `colour` whatever light falls on it: screens and lamp glass.
std::shared_ptr<engine::Material> GlowMaterial(const std::string& name, const engine::Color& colour);

/// A drawn box without a collider, centred at `centre` (world, or local under `parent`) with the size `size`.
engine::GameObject& VaultShape(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                               const engine::Vector3& centre, const engine::Vector3& size,
                               const std::shared_ptr<engine::Material>& material);

/// A drawn box with a matching collider, centred at `centre` (world, or local under `parent`) with the size `size`.
engine::GameObject& VaultBlock(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                               const engine::Vector3& centre, const engine::Vector3& size,
                               const std::shared_ptr<engine::Material>& material);

/// A box from `from` to `to` (the middle of its bottom face's two short ends), `width` wide and `thickness` thick:
/// a ramp when the two ends differ in height.
engine::GameObject& VaultRamp(engine::Scene& scene, const std::string& name, const engine::Vector3& from,
                              const engine::Vector3& to, float width, float thickness,
                              const std::shared_ptr<engine::Material>& material);

} // namespace velmora
