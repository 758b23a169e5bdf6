#pragma once

// The builders the mine scene is composed of, one per kind of scene data.

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Scene;
} // namespace engine

namespace velmora {

class MineCart;
class MineCoinDeposit;

namespace mine_scene {

/// The static geometry under one root, "Mine geometry": floors, walls, ramps, pillars and ledges with box
/// colliders, all between y -2 and 1.5 m; the field's supports.
engine::GameObject& BuildGeometry(engine::Scene& scene);
/// The fifty deposits "deposit-01" to "deposit-50" under "Mine deposits".
std::vector<MineCoinDeposit*> BuildDeposits(engine::Scene& scene);
/// The banking carts under "Mine carts", the one by the entrance starting active.
std::vector<MineCart*> BuildCarts(engine::Scene& scene);
/// A drawn box with a matching collider under `parent`; `size` is the full size (m), the rotation turns it.
engine::GameObject& Block(engine::GameObject& parent, const char* name, const engine::Vector3& centre,
                          const engine::Vector3& size, const std::shared_ptr<engine::Material>& material,
                          const engine::Quaternion& rotation);
/// A lit material of one colour.
std::shared_ptr<engine::Material> Stone(const engine::Color& colour);

} // namespace mine_scene
} // namespace velmora
