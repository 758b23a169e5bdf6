#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Primitives.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
} // namespace engine

namespace velmora {

/// The building blocks of the tool models made in code: lit surfaces, glowing surfaces, empty pivots and drawn
/// primitive parts under a parent. Positions and sizes in metres in the parent's space, turns in degrees.
class ModelParts {
public:
    ModelParts() = delete;

    /// The shapes the models are made of.
    static constexpr engine::PrimitiveType Cube = engine::PrimitiveType::Cube;
    static constexpr engine::PrimitiveType Cylinder = engine::PrimitiveType::Cylinder;
    static constexpr engine::PrimitiveType Sphere = engine::PrimitiveType::Sphere;

    /// A lit material called `name`, `metallic` and `smoothness` 0..1.
    static std::shared_ptr<engine::Material> Surface(std::string name, const engine::Color& colour,
                                                     float metallic = 0.0f, float smoothness = 0.5f);
    /// A lit material called `name` that also emits `emission` (the glow the tool's animation tints).
    static std::shared_ptr<engine::Material> Glow(std::string name, const engine::Color& colour,
                                                  const engine::Color& emission);

    /// An empty node called `name` under `parent` at `position`, turned by `turn`: the pivot of a moving part.
    static engine::GameObject& Pivot(engine::GameObject& parent, const std::string& name,
                                     const engine::Vector3& position,
                                     const engine::Quaternion& turn = engine::Quat::Identity);
    /// A drawn primitive called `name` under `parent`: centre, full size (a cylinder's or capsule's y size is its
    /// length) and turn.
    static engine::GameObject& Part(engine::GameObject& parent, const std::string& name, engine::PrimitiveType shape,
                                    const engine::Vector3& centre, const engine::Vector3& size,
                                    const std::shared_ptr<engine::Material>& material,
                                    const engine::Quaternion& turn = engine::Quat::Identity);
    /// A round dial facing +z (or -z with `facingBack`) centred at `centre`, `diameter` across, with a needle
    /// pointing up from its middle on the pivot `needle` (the part the animation turns about z).
    static engine::GameObject& Dial(engine::GameObject& parent, const std::string& needle,
                                    const engine::Vector3& centre, float diameter, bool facingBack = false);

    /// Turns that lay a primitive's long y axis along x and along z.
    static engine::Quaternion AlongX();
    static engine::Quaternion AlongZ();
};

} // namespace velmora
