// The hand devices: the coin rake, the drill vacuum, the vacuum grenade, the tesla fork and the seismic thumper.

#include "tools/visuals/models/AuthoredToolBuilders.h"

#include "tools/visuals/models/ModelPalette.h"
#include "tools/visuals/models/ModelParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace velmora {

using M = ModelParts;

// A long shaft along y with the head at its lower end, its tines pointing along -z (down as it is held).
void BuildCoinRakeModel(engine::GameObject& handle) {
    const auto wood = M::Surface("Rake shaft", palette::Wood, 0.0f, 0.4f);
    const auto brass = M::Surface("Rake tines", palette::Brass, 0.85f, 0.65f);
    M::Part(handle, "Shaft", M::Cylinder, {0.0f, 0.1f, 0.0f}, {0.04f, 1.0f, 0.04f}, wood);
    M::Part(handle, "Grip", M::Cylinder, {0.0f, 0.52f, 0.0f}, {0.055f, 0.22f, 0.055f},
            M::Surface("Rake grip", palette::Rubber));
    engine::GameObject& head = M::Pivot(handle, "ANIM_RakeHead", {0.0f, -0.4f, 0.0f});
    M::Part(head, "Head bar", M::Cube, engine::Vec3::Zero, {0.5f, 0.05f, 0.06f},
            M::Surface("Rake head", palette::DarkSteel, 0.7f));
    M::Part(head, "Head edge", M::Cube, {0.0f, -0.03f, 0.0f}, {0.48f, 0.012f, 0.03f},
            M::Glow("Rake Energy edge", palette::EnergyBase, palette::EnergyGlow));
    for (int tine = 0; tine < 5; ++tine) {
        M::Part(head, "Tine", M::Cube, {-0.2f + 0.1f * static_cast<float>(tine), 0.0f, -0.08f}, {0.025f, 0.025f, 0.14f},
                brass);
    }
    M::Pivot(handle, "SOCKET_Intake", {0.0f, -0.4f, -0.1f});
}

// A drill along +z: the auger and its glowing bit ahead of the collar, the intake fan behind, a heat dial facing the
// player at the back.
void BuildDrillVacModel(engine::GameObject& handle) {
    const auto body = M::Surface("Drill vacuum body", {0.9f, 0.55f, 0.1f, 1.0f}, 0.3f, 0.55f);
    const auto dark = M::Surface("Drill vacuum fittings", palette::DarkSteel, 0.7f);
    const auto heat = M::Surface("Drill HeatMetal bit", {0.2f, 0.2f, 0.22f, 1.0f}, 0.9f, 0.6f);
    heat->EnableKeyword("_EMISSION");
    M::Part(handle, "Body", M::Cylinder, {0.0f, 0.0f, -0.15f}, {0.24f, 0.42f, 0.24f}, body, M::AlongZ());
    M::Part(handle, "Collar", M::Cylinder, {0.0f, 0.0f, 0.08f}, {0.18f, 0.06f, 0.18f}, heat, M::AlongZ());
    M::Part(handle, "Vent", M::Cube, {0.0f, 0.125f, -0.1f}, {0.04f, 0.012f, 0.3f},
            M::Glow("Drill vacuum Energy vent", palette::EnergyBase, palette::EnergyGlow));
    // The auger and the fan turn about their own y, laid along the drill's axis.
    engine::GameObject& auger = M::Pivot(handle, "ANIM_DrillAuger", {0.0f, 0.0f, 0.11f}, M::AlongZ());
    M::Part(auger, "Auger shaft", M::Cylinder, {0.0f, 0.25f, 0.0f}, {0.05f, 0.5f, 0.05f}, heat);
    for (int flight = 0; flight < 3; ++flight) {
        const float along = static_cast<float>(flight);
        M::Part(auger, "Auger flight", M::Cube, {0.0f, 0.1f + 0.12f * along, 0.0f}, {0.16f, 0.02f, 0.04f}, heat,
                engine::Quat::Euler(0.0f, 60.0f * along, 12.0f));
    }
    M::Part(auger, "Drill tip", M::Cube, {0.0f, 0.52f, 0.0f}, {0.04f, 0.06f, 0.04f}, heat,
            engine::Quat::Euler(0.0f, 45.0f, 0.0f));
    engine::GameObject& fan = M::Pivot(handle, "ANIM_DrillFan", {0.0f, 0.0f, -0.37f}, M::AlongZ());
    M::Part(fan, "Fan hub", M::Cylinder, engine::Vec3::Zero, {0.06f, 0.03f, 0.06f}, dark);
    M::Part(fan, "Fan blade", M::Cube, engine::Vec3::Zero, {0.2f, 0.015f, 0.035f}, dark);
    M::Part(fan, "Fan blade cross", M::Cube, engine::Vec3::Zero, {0.035f, 0.015f, 0.2f}, dark);
    M::Part(handle, "Grip", M::Cube, {0.0f, -0.18f, -0.2f}, {0.06f, 0.18f, 0.07f},
            M::Surface("Drill vacuum grip", palette::Rubber));
    M::Part(handle, "Top handle", M::Cylinder, {0.0f, 0.17f, -0.16f}, {0.05f, 0.22f, 0.05f}, dark, M::AlongZ());
    M::Dial(handle, "ANIM_HeatNeedle", {0.085f, 0.06f, -0.37f}, 0.07f, true);
    M::Pivot(handle, "SOCKET_Intake", {0.0f, 0.0f, 0.12f});
}

// A round shell with a turning rotor band, the pin and lever on top and the glowing intake ring underneath.
void BuildVacuumGrenadeModel(engine::GameObject& handle) {
    // It rests on its intake ring where it lands, which also lifts it into view in the hand.
    engine::GameObject& body = M::Pivot(handle, "Grenade body", {0.0f, 0.17f, 0.0f});
    const auto steel = M::Surface("Grenade steel", palette::Steel, 0.85f);
    M::Part(body, "Shell", M::Sphere, engine::Vec3::Zero, engine::Vector3{0.3f},
            M::Surface("Grenade shell", {0.22f, 0.34f, 0.2f, 1.0f}, 0.4f, 0.5f));
    engine::GameObject& rotor = M::Pivot(body, "ANIM_GrenadeRotor", engine::Vec3::Zero);
    M::Part(rotor, "Rotor band", M::Cylinder, engine::Vec3::Zero, {0.32f, 0.05f, 0.32f}, steel);
    const auto brass = M::Surface("Grenade rotor fins", palette::Brass, 0.85f);
    M::Part(rotor, "Rotor fin", M::Cube, engine::Vec3::Zero, {0.36f, 0.035f, 0.035f}, brass);
    M::Part(rotor, "Rotor fin cross", M::Cube, engine::Vec3::Zero, {0.035f, 0.035f, 0.36f}, brass);
    M::Part(body, "Intake ring", M::Cylinder, {0.0f, -0.15f, 0.0f}, {0.13f, 0.04f, 0.13f},
            M::Glow("Grenade Energy ring", palette::EnergyBase, palette::EnergyGlow));
    M::Part(body, "Cap", M::Cylinder, {0.0f, 0.16f, 0.0f}, {0.1f, 0.05f, 0.1f}, steel);
    M::Part(body, "Lever", M::Cube, {0.075f, 0.09f, 0.0f}, {0.03f, 0.18f, 0.04f}, steel,
            engine::Quat::Euler(0.0f, 0.0f, -25.0f));
    engine::GameObject& pin = M::Pivot(body, "ANIM_GrenadePin", {0.0f, 0.2f, 0.0f});
    M::Part(pin, "Pin", M::Cylinder, engine::Vec3::Zero, {0.02f, 0.07f, 0.02f}, steel);
    M::Part(pin, "Pin ring", M::Cylinder, {-0.04f, 0.02f, 0.0f}, {0.06f, 0.01f, 0.06f},
            M::Surface("Grenade pin ring", palette::Needle), M::AlongZ());
    M::Pivot(body, "SOCKET_Intake", {0.0f, -0.18f, 0.0f});
}

// A coil on a grip with two posts rising from a yoke, their tips glowing; the posts splay as it charges.
void BuildTeslaForkModel(engine::GameObject& handle) {
    // Raised on the handle so that the coil shows above the bottom of the view as it is held.
    engine::GameObject& fork = M::Pivot(handle, "Fork body", {0.0f, 0.22f, 0.0f});
    const auto steel = M::Surface("Fork posts", palette::Steel, 0.9f);
    const auto glow = M::Glow("Fork Energy coil", palette::EnergyBase, palette::EnergyGlow);
    M::Part(fork, "Grip", M::Cylinder, {0.0f, -0.22f, 0.0f}, {0.07f, 0.24f, 0.07f},
            M::Surface("Fork grip", palette::Rubber));
    M::Part(fork, "Coil housing", M::Cylinder, {0.0f, -0.02f, 0.0f}, {0.16f, 0.18f, 0.16f},
            M::Surface("Fork copper", {0.78f, 0.42f, 0.24f, 1.0f}, 0.85f, 0.6f));
    M::Part(fork, "Coil band", M::Cylinder, {0.0f, -0.02f, 0.0f}, {0.175f, 0.04f, 0.175f}, glow);
    M::Part(fork, "Yoke", M::Cube, {0.0f, 0.09f, 0.0f}, {0.26f, 0.04f, 0.06f}, steel);
    for (const float side : {-1.0f, 1.0f}) {
        engine::GameObject& post =
            M::Pivot(fork, side < 0.0f ? "ANIM_PostL" : "ANIM_PostR", {0.11f * side, 0.1f, 0.0f});
        M::Part(post, "Post", M::Cylinder, {0.0f, 0.15f, 0.0f}, {0.03f, 0.3f, 0.03f}, steel);
        M::Part(post, "Post tip", M::Sphere, {0.0f, 0.31f, 0.0f}, engine::Vector3{0.06f}, glow);
    }
    M::Pivot(fork, "SOCKET_Intake", {0.0f, 0.2f, 0.0f});
}

// An upright housing with a carry bar on top; the spring and the piston's foot hang below it.
void BuildSeismicThumperModel(engine::GameObject& handle) {
    const auto dark = M::Surface("Thumper fittings", palette::DarkSteel, 0.7f);
    const auto steel = M::Surface("Thumper steel", palette::Steel, 0.85f);
    M::Part(handle, "Housing", M::Cylinder, {0.0f, 0.14f, 0.0f}, {0.22f, 0.28f, 0.22f},
            M::Surface("Thumper housing", {0.86f, 0.36f, 0.1f, 1.0f}, 0.3f, 0.5f));
    M::Part(handle, "Top cap", M::Cylinder, {0.0f, 0.3f, 0.0f}, {0.26f, 0.04f, 0.26f}, dark);
    M::Part(handle, "Carry bar", M::Cube, {0.0f, 0.37f, 0.0f}, {0.4f, 0.03f, 0.03f}, dark);
    M::Part(handle, "Carry post left", M::Cube, {-0.19f, 0.335f, 0.0f}, {0.03f, 0.06f, 0.03f}, dark);
    M::Part(handle, "Carry post right", M::Cube, {0.19f, 0.335f, 0.0f}, {0.03f, 0.06f, 0.03f}, dark);
    M::Part(handle, "Charge window", M::Cube, {0.0f, 0.16f, -0.112f}, {0.08f, 0.12f, 0.01f},
            M::Glow("Thumper Energy window", palette::EnergyBase, palette::EnergyGlow));
    // The spring squashes toward the housing it hangs from.
    engine::GameObject& spring = M::Pivot(handle, "ANIM_ThumperSpring", engine::Vec3::Zero);
    M::Part(spring, "Spring", M::Cylinder, {0.0f, -0.1f, 0.0f}, {0.14f, 0.2f, 0.14f}, steel);
    engine::GameObject& piston = M::Pivot(handle, "ANIM_ThumperPiston", {0.0f, -0.12f, 0.0f});
    M::Part(piston, "Piston rod", M::Cylinder, {0.0f, -0.1f, 0.0f}, {0.05f, 0.2f, 0.05f}, steel);
    M::Part(piston, "Piston foot", M::Cylinder, {0.0f, -0.22f, 0.0f}, {0.26f, 0.05f, 0.26f}, dark);
    M::Part(piston, "Foot ring", M::Cylinder, {0.0f, -0.25f, 0.0f}, {0.28f, 0.015f, 0.28f},
            M::Glow("Thumper Energy foot", palette::EnergyBase, palette::EnergyGlow));
    M::Pivot(handle, "SOCKET_Intake", {0.0f, 0.14f, -0.12f});
}

} // namespace velmora
