/*
 * Builds the mine's static shell from scaled cubes. Block makes the objects: Slab turns two
 * corners into a centre and a size for it, Ramp turns two edge middles into a tilted box, and the
 * cart builder calls it too. BuildGeometry lists the pieces under one root and returns that root,
 * which the scene hands to the coin field. Stone makes the plain materials, each shared by the
 * pieces it is passed to.
 */
#include "scenes/mine/MineSceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"

namespace velmora::mine_scene {

namespace {

/// A box spanning two corners, unturned.
engine::GameObject& Slab(engine::GameObject& parent, const char* name, const engine::Vector3& low,
                         const engine::Vector3& high, const std::shared_ptr<engine::Material>& material) {
    // Expects low to lie below high on each axis, or the size turns negative. "Floor west", from
    // (-34, -1, -22) to (4, 0, 52), gets centre (-15, -0.5, 15) and size (38, 1, 74).
    return Block(parent, name, (low + high) * 0.5f, high - low, material, engine::Quat::Identity);
}

/// A ramp of `width` from `bottom` up to `top` (the middles of its low and high edges, on its upper face).
void Ramp(engine::GameObject& parent, const char* name, const engine::Vector3& bottom, const engine::Vector3& top,
          float width, const std::shared_ptr<engine::Material>& material) {
    constexpr float Thickness = 0.3f;
    const engine::Vector3 along = top - bottom;
    const engine::Quaternion turn = engine::Quat::LookRotation(along);
    // Drops the centre half a thickness along the ramp's own down axis, so that its upper face,
    // not its middle, runs through both points. For the pit ramp, along is (0, 1.5, 10), which
    // makes it about 10.11 long.
    const engine::Vector3 centre = (bottom + top) * 0.5f - turn * engine::Vector3{0.0f, Thickness * 0.5f, 0.0f};
    Block(parent, name, centre, {width, Thickness, engine::Vec3::Magnitude(along)}, material, turn);
}

} // namespace

std::shared_ptr<engine::Material> Stone(const engine::Color& colour) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    material->SetMainColor(colour);
    return material;
}

engine::GameObject& Block(engine::GameObject& parent, const char* name, const engine::Vector3& centre,
                          const engine::Vector3& size, const std::shared_ptr<engine::Material>& material,
                          const engine::Quaternion& rotation) {
    engine::GameObject& object = parent.CreateChild(name);
    object.GetTransform().SetPositionAndRotation(centre, rotation);
    // The scale serves as the size, which needs a parent that is itself unscaled, as the roots and
    // the cart objects are.
    object.GetTransform().SetLocalScale(size);
    object.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(engine::PrimitiveType::Cube));
    object.AddComponent<engine::MeshRenderer>(material);
    object.AddComponent<engine::BoxCollider>();
    return object;
}

engine::GameObject& BuildGeometry(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateGameObject("Mine geometry");
    const auto floor = Stone({0.34f, 0.31f, 0.28f, 1.0f});
    const auto rock = Stone({0.42f, 0.38f, 0.34f, 1.0f});
    const auto timber = Stone({0.36f, 0.25f, 0.16f, 1.0f});

    // The main floor at 0, around a pit whose floor lies 1.5 m lower.
    Slab(root, "Floor west", {-34.0f, -1.0f, -22.0f}, {4.0f, 0.0f, 52.0f}, floor);
    // With the western slab, these three leave x 4 to 18, z 8 to 24 open for the pit; an edge
    // moved in one must move in its neighbours too, or a gap or an overlap appears.
    Slab(root, "Floor south-east", {4.0f, -1.0f, -22.0f}, {30.0f, 0.0f, 8.0f}, floor);
    Slab(root, "Floor north-east", {4.0f, -1.0f, 24.0f}, {30.0f, 0.0f, 52.0f}, floor);
    Slab(root, "Floor east", {18.0f, -1.0f, 8.0f}, {30.0f, 0.0f, 24.0f}, floor);
    Slab(root, "Pit floor", {4.0f, -2.0f, 8.0f}, {18.0f, -1.5f, 24.0f}, floor);
    Ramp(root, "Pit ramp", {15.5f, -1.5f, 14.0f}, {15.5f, 0.0f, 24.0f}, 4.0f, timber);

    // The raised entrance where the player starts, and its ramp down into the mine.
    Slab(root, "Entrance landing", {-8.0f, 0.0f, -22.0f}, {3.0f, 0.6f, -15.0f}, rock);
    // The high edge meets the landing's front edge at z -15 and at its height of 0.6, so there is
    // no step between them.
    Ramp(root, "Entrance ramp", {-2.5f, 0.0f, -11.5f}, {-2.5f, 0.6f, -15.0f}, 4.0f, timber);
    // The gallery, a low stage in the north-west behind a dividing wall.
    Slab(root, "Gallery stage", {-34.0f, 0.0f, 36.0f}, {-20.0f, 0.4f, 52.0f}, rock);
    Ramp(root, "Gallery steps", {-25.0f, 0.0f, 33.5f}, {-25.0f, 0.4f, 36.0f}, 3.0f, timber);

    // The west and east walls run half a metre past the floor at both ends and so close the
    // corners; the south and north walls fit between them.
    Slab(root, "West wall", {-34.5f, 0.0f, -22.5f}, {-34.0f, 1.5f, 52.5f}, rock);
    Slab(root, "East wall", {30.0f, 0.0f, -22.5f}, {30.5f, 1.5f, 52.5f}, rock);
    Slab(root, "South wall", {-34.0f, 0.0f, -22.5f}, {30.0f, 1.5f, -22.0f}, rock);
    Slab(root, "North wall", {-34.0f, 0.0f, 52.0f}, {30.0f, 1.5f, 52.5f}, rock);
    Slab(root, "Gallery wall", {-34.0f, 0.0f, 27.75f}, {-12.0f, 1.2f, 28.25f}, rock);

    // The ledge tops at 0.6 and 0.9 are also the heights of the deposits placed on them, so the
    // two must change together.
    Slab(root, "East ledge", {17.0f, 0.0f, -14.0f}, {23.0f, 0.6f, -10.0f}, rock);
    Slab(root, "West ledge", {-30.5f, 0.0f, -9.0f}, {-25.5f, 0.9f, -3.0f}, rock);
    Slab(root, "Pillar 1", {-12.5f, 0.0f, 4.5f}, {-11.5f, 1.5f, 5.5f}, timber);
    Slab(root, "Pillar 2", {0.5f, 0.0f, -4.5f}, {1.5f, 1.5f, -3.5f}, timber);
    Slab(root, "Pillar 3", {-18.5f, 0.0f, 16.5f}, {-17.5f, 1.5f, 17.5f}, timber);
    Slab(root, "Pillar 4", {21.5f, 0.0f, 29.5f}, {22.5f, 1.5f, 30.5f}, timber);
    Slab(root, "Pillar 5", {-0.5f, 0.0f, 39.5f}, {0.5f, 1.5f, 40.5f}, timber);
    return root;
}

} // namespace velmora::mine_scene
