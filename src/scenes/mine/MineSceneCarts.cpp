/*
 * Places the banking carts from a fixed table, giving each a child object, a cart component and an
 * iron box for a body; the returned pointers follow the table's order, and the carts stay on their
 * scene objects.
 */
#include "scenes/mine/MineSceneParts.h"

#include "mine/MineCart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <array>

namespace velmora::mine_scene {

namespace {

struct CartSpot {
    const char* id;
    engine::Vector3 position;
    bool startsActive;
};

constexpr std::array<CartSpot, 5> Carts{{
    {"cart-entrance", {2.0f, 0.0f, -12.5f}, true},
    {"cart-west", {-22.0f, 0.0f, 4.0f}, false},
    {"cart-east", {27.0f, 0.0f, 1.0f}, false},
    {"cart-north", {-6.0f, 0.0f, 50.0f}, false},
    {"cart-gallery", {-18.0f, 0.0f, 32.0f}, false},
}};

} // namespace

std::vector<MineCart*> BuildCarts(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateGameObject("Mine carts");
    const auto iron = Stone({0.24f, 0.25f, 0.27f, 1.0f});
    std::vector<MineCart*> carts;
    for (const CartSpot& spot : Carts) {
        engine::GameObject& object = root.CreateChild(spot.id);
        object.GetTransform().SetPosition(spot.position);
        carts.push_back(&object.AddComponent<MineCart>(spot.id, spot.startsActive));
        // Block places by scene position, so the spot is added although the parent already stands
        // there. A centre 0.55 up with a height of 0.9 spans 0.1 to 1.0 above the floor.
        Block(object, "Body", spot.position + engine::Vector3{0.0f, 0.55f, 0.0f}, {1.2f, 0.9f, 2.0f}, iron,
              engine::Quat::Identity);
    }
    return carts;
}

} // namespace velmora::mine_scene
