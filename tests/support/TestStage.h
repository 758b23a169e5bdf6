#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

#include <memory>

namespace velmora::test {

/// A material of the lit shader "Velmora/Lit" in `colour`.
std::shared_ptr<engine::Material> LitMaterial(const engine::Color& colour);

/// Sets the ambient light to the grey `ambient` (0 to 1) and adds a directional light "Sun" turned to `eulerAngles`
/// degrees.
void AddSun(engine::Scene& scene, float ambient, const engine::Vector3& eulerAngles);

/// Adds a lit "Floor" in `colour`: the plane primitive (10 m a side) scaled by `scale`.
engine::GameObject& AddFloor(engine::Scene& scene, float scale, const engine::Color& colour);

/// Adds the "Main Camera", clearing to `background`; the scene owns it.
engine::Camera& AddMainCamera(engine::Scene& scene, const engine::Color& background);

} // namespace velmora::test
