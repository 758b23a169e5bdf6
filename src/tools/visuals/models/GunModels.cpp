// The aimed guns and the gravity anchor: their barrels run along -z from the intake at the muzzle.

#include "tools/visuals/models/AuthoredToolBuilders.h"

#include "tools/visuals/models/ModelPalette.h"
#include "tools/visuals/models/ModelParts.h"

#include "engine/core/GameObject.h"

namespace velmora {

namespace {

using M = ModelParts;

/// The pistol grip under a gun's receiver, raked back.
void Grip(engine::GameObject& handle, float z) {
    M::Part(handle, "Grip", M::Cube, {0.0f, -0.16f, z}, {0.07f, 0.18f, 0.08f}, M::Surface("Gun grip", palette::Rubber),
            engine::Quat::Euler(-15.0f, 0.0f, 0.0f));
}

} // namespace

// Two rails ahead of a dark receiver; the coil carriage slides back along them on a shot.
void BuildCoinRailgunModel(engine::GameObject& handle) {
    const auto dark = M::Surface("Railgun receiver", palette::DarkSteel, 0.7f);
    const auto steel = M::Surface("Railgun rails", palette::Steel, 0.9f);
    const auto coil = M::Glow("Railgun Energy coil", palette::EnergyBase, palette::EnergyGlow);
    M::Part(handle, "Receiver", M::Cube, {0.0f, 0.0f, 0.15f}, {0.16f, 0.18f, 0.5f}, dark);
    M::Part(handle, "Stock", M::Cube, {0.0f, -0.04f, 0.5f}, {0.1f, 0.16f, 0.22f}, dark);
    Grip(handle, 0.25f);
    M::Part(handle, "Coin magazine", M::Cylinder, {0.0f, 0.14f, 0.1f}, {0.12f, 0.1f, 0.12f},
            M::Surface("Railgun coins", palette::Gold, 0.9f, 0.7f));
    M::Part(handle, "Rail top", M::Cube, {0.0f, 0.07f, -0.45f}, {0.05f, 0.03f, 0.7f}, steel);
    M::Part(handle, "Rail bottom", M::Cube, {0.0f, -0.07f, -0.45f}, {0.05f, 0.03f, 0.7f}, steel);
    engine::GameObject& carriage = M::Pivot(handle, "ANIM_RailCarriage", {0.0f, 0.0f, -0.2f});
    M::Part(carriage, "Carriage", M::Cube, engine::Vec3::Zero, {0.12f, 0.1f, 0.16f},
            M::Surface("Railgun carriage", palette::Brass, 0.85f));
    M::Part(carriage, "Carriage coil", M::Cylinder, {0.0f, 0.0f, -0.1f}, {0.14f, 0.08f, 0.14f}, coil, M::AlongZ());
    M::Part(handle, "Muzzle coil", M::Cylinder, {0.0f, 0.0f, -0.78f}, {0.16f, 0.04f, 0.16f}, coil, M::AlongZ());
    M::Pivot(handle, "SOCKET_Intake", {0.0f, 0.0f, -0.8f});
}

// A double barrel over a pump grip; the barrels kick back and the pump racks after a shot.
void BuildCoinShotgunModel(engine::GameObject& handle) {
    const auto steel = M::Surface("Shotgun barrels", palette::DarkSteel, 0.85f, 0.6f);
    const auto wood = M::Surface("Shotgun wood", palette::Wood, 0.0f, 0.4f);
    engine::GameObject& barrel = M::Pivot(handle, "ANIM_Barrel", {0.0f, 0.03f, -0.1f});
    M::Part(barrel, "Barrel left", M::Cylinder, {-0.045f, 0.0f, -0.35f}, {0.08f, 0.7f, 0.08f}, steel, M::AlongZ());
    M::Part(barrel, "Barrel right", M::Cylinder, {0.045f, 0.0f, -0.35f}, {0.08f, 0.7f, 0.08f}, steel, M::AlongZ());
    M::Part(barrel, "Muzzle", M::Cube, {0.0f, 0.0f, -0.7f}, {0.19f, 0.1f, 0.03f},
            M::Glow("Shotgun Energy muzzle", palette::EnergyBase, palette::EnergyGlow));
    M::Part(handle, "Receiver", M::Cube, {0.0f, 0.0f, 0.1f}, {0.16f, 0.14f, 0.3f},
            M::Surface("Shotgun receiver", palette::Steel, 0.8f));
    M::Part(handle, "Stock", M::Cube, {0.0f, -0.05f, 0.42f}, {0.12f, 0.16f, 0.36f}, wood);
    Grip(handle, 0.16f);
    engine::GameObject& pump = M::Pivot(handle, "ANIM_Pump", {0.0f, -0.07f, -0.3f});
    M::Part(pump, "Pump grip", M::Cylinder, engine::Vec3::Zero, {0.11f, 0.2f, 0.11f}, wood, M::AlongZ());
    M::Part(handle, "Coin hopper", M::Cylinder, {0.0f, 0.1f, 0.05f}, {0.12f, 0.08f, 0.12f},
            M::Surface("Shotgun coins", palette::Gold, 0.9f, 0.7f));
    M::Pivot(handle, "SOCKET_Intake", {0.0f, 0.03f, -0.82f});
}

// Two glowing rails ahead of an ivory body, a turning crystal between them.
void BuildPrismRailModel(engine::GameObject& handle) {
    const auto glow = M::Glow("Prism Energy crystal", palette::EnergyBase, palette::EnergyGlow);
    M::Part(handle, "Body", M::Cube, {0.0f, 0.0f, 0.2f}, {0.18f, 0.16f, 0.44f},
            M::Surface("Prism rail body", {0.88f, 0.86f, 0.8f, 1.0f}, 0.1f, 0.7f));
    Grip(handle, 0.28f);
    engine::GameObject& rails = M::Pivot(handle, "ANIM_PrismRails", engine::Vec3::Zero);
    const auto steel = M::Surface("Prism rails", palette::Steel, 0.9f);
    M::Part(rails, "Rail left", M::Cube, {-0.09f, 0.0f, -0.3f}, {0.03f, 0.05f, 0.6f}, steel);
    M::Part(rails, "Rail right", M::Cube, {0.09f, 0.0f, -0.3f}, {0.03f, 0.05f, 0.6f}, steel);
    M::Part(rails, "Rail glow left", M::Cube, {-0.09f, 0.03f, -0.3f}, {0.018f, 0.012f, 0.58f}, glow);
    M::Part(rails, "Rail glow right", M::Cube, {0.09f, 0.03f, -0.3f}, {0.018f, 0.012f, 0.58f}, glow);
    engine::GameObject& core = M::Pivot(handle, "ANIM_PrismCore", {0.0f, 0.0f, -0.35f});
    M::Part(core, "Prism crystal", M::Cube, engine::Vec3::Zero, {0.09f, 0.16f, 0.09f}, glow,
            engine::Quat::Euler(0.0f, 45.0f, 0.0f));
    M::Part(handle, "Emitter lens", M::Cylinder, {0.0f, 0.0f, -0.62f}, {0.12f, 0.03f, 0.12f}, steel, M::AlongZ());
    M::Pivot(handle, "SOCKET_Intake", {0.0f, 0.0f, -0.64f});
}

// A dish on a short neck ahead of a round housing; the dish spins and swells on a pull.
void BuildGravityAnchorModel(engine::GameObject& handle) {
    // Raised on the handle so that the dish shows above the housing as it is held low in the view.
    engine::GameObject& body = M::Pivot(handle, "Anchor body", {0.0f, 0.28f, 0.0f});
    const auto dark = M::Surface("Anchor housing", palette::DarkSteel, 0.7f);
    const auto glow = M::Glow("Anchor Energy emitter", palette::EnergyBase, palette::EnergyGlow);
    M::Part(body, "Housing", M::Cylinder, {0.0f, 0.0f, 0.18f}, {0.24f, 0.36f, 0.24f}, dark, M::AlongZ());
    Grip(body, 0.24f);
    M::Part(body, "Neck", M::Cylinder, {0.0f, 0.0f, -0.06f}, {0.08f, 0.16f, 0.08f}, dark, M::AlongZ());
    const auto brass = M::Surface("Anchor flukes", palette::Brass, 0.85f);
    M::Part(body, "Fluke left", M::Cube, {-0.13f, 0.0f, 0.32f}, {0.06f, 0.06f, 0.16f}, brass);
    M::Part(body, "Fluke right", M::Cube, {0.13f, 0.0f, 0.32f}, {0.06f, 0.06f, 0.16f}, brass);
    engine::GameObject& dish = M::Pivot(body, "ANIM_Dish", {0.0f, 0.0f, -0.16f});
    M::Part(dish, "Dish", M::Cylinder, {0.0f, 0.0f, -0.02f}, {0.44f, 0.04f, 0.44f},
            M::Surface("Anchor dish", palette::Brass, 0.3f, 0.6f), M::AlongZ());
    M::Part(dish, "Dish spoke", M::Cube, {0.0f, 0.0f, -0.05f}, {0.4f, 0.02f, 0.02f}, glow);
    M::Part(dish, "Dish spoke cross", M::Cube, {0.0f, 0.0f, -0.05f}, {0.02f, 0.4f, 0.02f}, glow);
    M::Part(dish, "Emitter", M::Sphere, {0.0f, 0.0f, -0.07f}, engine::Vector3{0.08f}, glow);
    M::Pivot(body, "SOCKET_Intake", {0.0f, 0.0f, -0.26f});
}

} // namespace velmora
