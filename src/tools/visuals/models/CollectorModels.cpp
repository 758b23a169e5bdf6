// The collectors: the vacuum, the tiny magnet, the pocket bank, the gold winch and the singularity.

#include "tools/visuals/models/AuthoredToolBuilders.h"

#include "tools/visuals/models/ModelPalette.h"
#include "tools/visuals/models/ModelParts.h"

#include "engine/core/GameObject.h"

namespace velmora {

using M = ModelParts;

// Its nozzle points along -z; the fan and the gauges face the player at the back.
void BuildVacuumModel(engine::GameObject& handle) {
    // The parts form one line along z: the canister ends at -0.15, the bellows fill -0.15 to
    // -0.29, and the nozzle runs on to -0.55. Changing one length means moving its neighbours.
    const auto body = M::Surface("Vacuum canister", {0.16f, 0.42f, 0.72f, 1.0f}, 0.3f, 0.6f);
    const auto dark = M::Surface("Vacuum fittings", palette::DarkSteel, 0.6f);
    const auto steel = M::Surface("Vacuum steel", palette::Steel, 0.8f);
    M::Part(handle, "Canister", M::Cylinder, {0.0f, 0.0f, 0.1f}, {0.26f, 0.5f, 0.26f}, body, M::AlongZ());
    M::Part(handle, "Carry grip", M::Cube, {0.0f, 0.19f, 0.12f}, {0.06f, 0.05f, 0.28f}, dark);
    // Bridges the canister's top at y = 0.13 and the underside of the carry grip at 0.165.
    M::Part(handle, "Grip post", M::Cube, {0.0f, 0.15f, 0.24f}, {0.05f, 0.07f, 0.04f}, dark);
    // Sits just behind the canister's back face at z = 0.35. The hub and blades are centred on the
    // pivot, so turning it about z spins them in place.
    engine::GameObject& fan = M::Pivot(handle, "ANIM_VacuumFan", {0.0f, 0.0f, 0.36f});
    M::Part(fan, "Fan hub", M::Cylinder, engine::Vec3::Zero, {0.07f, 0.03f, 0.07f}, dark, M::AlongZ());
    M::Part(fan, "Fan blade", M::Cube, engine::Vec3::Zero, {0.23f, 0.035f, 0.012f}, steel);
    M::Part(fan, "Fan blade cross", M::Cube, engine::Vec3::Zero, {0.035f, 0.23f, 0.012f}, steel);
    // The pivot lies on the canister's front face and the part is offset by half its length, so
    // scaling the pivot along z moves the front end while the back stays attached.
    engine::GameObject& bellows = M::Pivot(handle, "ANIM_Bellows", {0.0f, 0.0f, -0.15f});
    M::Part(bellows, "Bellows", M::Cylinder, {0.0f, 0.0f, -0.07f}, {0.2f, 0.14f, 0.2f}, dark, M::AlongZ());
    M::Part(handle, "Nozzle", M::Cylinder, {0.0f, 0.0f, -0.42f}, {0.08f, 0.26f, 0.08f}, steel, M::AlongZ());
    M::Part(handle, "Nozzle mouth", M::Cylinder, {0.0f, 0.0f, -0.56f}, {0.14f, 0.04f, 0.14f},
            M::Glow("Vacuum Energy mouth", palette::EnergyBase, palette::EnergyGlow), M::AlongZ());
    M::Part(handle, "Gauge mount", M::Cube, {0.0f, 0.15f, 0.32f}, {0.26f, 0.05f, 0.03f}, dark);
    // The two dials mirror each other about x = 0, a little behind the mount's rear face at z =
    // 0.335.
    M::Dial(handle, "ANIM_PressureNeedle", {-0.08f, 0.2f, 0.34f}, 0.08f);
    M::Dial(handle, "ANIM_PressureNeedleRear", {0.08f, 0.2f, 0.34f}, 0.08f);
    // An offset of half the valve's height puts its base on the pivot, so it stretches or lifts
    // from there.
    engine::GameObject& valve = M::Pivot(handle, "ANIM_ReliefValve", {0.07f, 0.13f, -0.05f});
    M::Part(valve, "Relief valve", M::Cylinder, {0.0f, 0.025f, 0.0f}, {0.04f, 0.05f, 0.04f},
            M::Surface("Vacuum valve brass", palette::Brass, 0.8f));
    // On the front face of the mouth: -0.56 less half of 0.04 is -0.58. Move it along with the
    // mouth.
    M::Pivot(handle, "SOCKET_Intake", {0.0f, 0.0f, -0.58f});
}

// A horseshoe whose poles point along -z, its charge dial on the bend toward the player.
void BuildTinyMagnetModel(engine::GameObject& handle) {
    const auto red = M::Surface("Tiny magnet red", {0.8f, 0.09f, 0.07f, 1.0f}, 0.2f, 0.6f);
    const auto poles = M::Glow("Tiny magnet Energy poles", palette::Steel, palette::EnergyGlow);
    // The bend's half width, 0.15, matches the arms' outer sides at 0.11 + 0.04. The arms reach
    // back to z = 0.07 and so sink 0.01 into it.
    M::Part(handle, "Bend", M::Cube, {0.0f, 0.0f, 0.1f}, {0.3f, 0.08f, 0.08f}, red);
    M::Part(handle, "Arm left", M::Cube, {-0.11f, 0.0f, -0.1f}, {0.08f, 0.08f, 0.34f}, red);
    M::Part(handle, "Arm right", M::Cube, {0.11f, 0.0f, -0.1f}, {0.08f, 0.08f, 0.34f}, red);
    // The poles are 0.004 thicker than the arms and overlap their last 0.01, so their faces stand
    // 0.002 proud instead of coinciding with the red ones.
    M::Part(handle, "Pole left", M::Cube, {-0.11f, 0.0f, -0.29f}, {0.084f, 0.084f, 0.06f}, poles);
    M::Part(handle, "Pole right", M::Cube, {0.11f, 0.0f, -0.29f}, {0.084f, 0.084f, 0.06f}, poles);
    M::Part(handle, "Grip", M::Cylinder, {0.0f, 0.0f, 0.24f}, {0.07f, 0.2f, 0.07f},
            M::Surface("Tiny magnet grip", palette::Rubber), M::AlongZ());
    // Just clear of the bend's back face at z = 0.14, and raised above the grip that starts there.
    M::Dial(handle, "ANIM_ChargeNeedle", {0.0f, 0.1f, 0.145f}, 0.1f);
    // Centred between the poles, 0.01 ahead of their ends at z = -0.32.
    M::Pivot(handle, "SOCKET_Intake", {0.0f, 0.0f, -0.33f});
}

// A squat safe on a plinth, its base on y = 0, its door and two status lamps toward -z (the player as it is held),
// a coin rotor on top.
void BuildCycloneModel(engine::GameObject& handle) {
    const auto body = M::Surface("Pocket bank body", {0.16f, 0.36f, 0.3f, 1.0f}, 0.5f, 0.55f);
    const auto dark = M::Surface("Pocket bank plinth", palette::DarkSteel, 0.6f);
    const auto brass = M::Surface("Pocket bank brass", palette::Brass, 0.85f, 0.7f);
    const auto gold = M::Surface("Pocket bank gold", palette::Gold, 0.9f, 0.7f);
    // Heights stack from the ground up: plinth 0 to 0.06, body to 0.48, rotor housing to 0.52.
    // Changing one shifts everything above it.
    M::Part(handle, "Plinth", M::Cube, {0.0f, 0.03f, 0.0f}, {0.66f, 0.06f, 0.56f}, dark);
    M::Part(handle, "Safe body", M::Cube, {0.0f, 0.27f, 0.0f}, {0.6f, 0.42f, 0.5f}, body);
    // The body's front is at z = -0.25. The door is sunk 0.005 into it and stands 0.015 out; the
    // wheel bars then stand another 0.015 beyond the door.
    M::Part(handle, "Door", M::Cylinder, {0.0f, 0.28f, -0.255f}, {0.26f, 0.02f, 0.26f}, brass, M::AlongZ());
    M::Part(handle, "Door wheel", M::Cube, {0.0f, 0.28f, -0.27f}, {0.18f, 0.025f, 0.02f}, dark);
    M::Part(handle, "Door wheel cross", M::Cube, {0.0f, 0.28f, -0.27f}, {0.025f, 0.18f, 0.02f}, dark);
    M::Part(handle, "Coin slot", M::Cube, {0.0f, 0.1f, -0.255f}, {0.3f, 0.03f, 0.02f},
            M::Glow("Pocket bank Energy slot", palette::EnergyBase, palette::EnergyGlow));
    const auto lamp = M::Glow("Pocket bank FTStatus lamp", {0.2f, 0.85f, 0.35f, 1.0f}, {0.05f, 0.45f, 0.12f, 1.0f});
    // Centred on the front face, so half of each sphere shows as a dome.
    M::Part(handle, "Status lamp left", M::Sphere, {-0.22f, 0.42f, -0.25f}, engine::Vector3{0.07f}, lamp);
    M::Part(handle, "Status lamp right", M::Sphere, {0.22f, 0.42f, -0.25f}, engine::Vector3{0.07f}, lamp);
    M::Part(handle, "Rotor housing", M::Cylinder, {0.0f, 0.5f, 0.0f}, {0.4f, 0.04f, 0.4f}, dark);
    // The vanes are 0.03 thick around y = 0.54, so their underside at 0.525 clears the housing by
    // 0.005. Their 0.36 span stays within its 0.4 width as they turn about y.
    engine::GameObject& rotor = M::Pivot(handle, "ANIM_BankRotor", {0.0f, 0.54f, 0.0f});
    M::Part(rotor, "Rotor hub", M::Cylinder, engine::Vec3::Zero, {0.1f, 0.06f, 0.1f}, brass);
    M::Part(rotor, "Rotor vane", M::Cube, engine::Vec3::Zero, {0.36f, 0.03f, 0.06f}, gold);
    M::Part(rotor, "Rotor vane cross", M::Cube, engine::Vec3::Zero, {0.06f, 0.03f, 0.36f}, gold);
    // Above the rotor hub, whose top is at y = 0.57.
    M::Pivot(handle, "SOCKET_Intake", {0.0f, 0.6f, 0.0f});
}

// A cable drum between side plates with a boom along -z; the hook hangs under the boom's fairlead.
void BuildVortexModel(engine::GameObject& handle) {
    const auto dark = M::Surface("Winch frame", palette::DarkSteel, 0.6f);
    const auto steel = M::Surface("Winch steel", palette::Steel, 0.85f);
    const auto brass = M::Surface("Winch drum brass", palette::Brass, 0.85f, 0.7f);
    M::Part(handle, "Base plate", M::Cube, {0.0f, -0.13f, 0.05f}, {0.36f, 0.05f, 0.46f}, dark);
    // The plates' inner faces are at x = 0.1525 either side, leaving the 0.3 long drum 0.0025 of
    // play at each end.
    M::Part(handle, "Side plate left", M::Cube, {-0.17f, 0.0f, 0.05f}, {0.035f, 0.28f, 0.3f}, dark);
    M::Part(handle, "Side plate right", M::Cube, {0.17f, 0.0f, 0.05f}, {0.035f, 0.28f, 0.3f}, dark);
    engine::GameObject& reel = M::Pivot(handle, "ANIM_WinchReel", {0.0f, 0.0f, 0.05f});
    M::Part(reel, "Reel drum", M::Cylinder, engine::Vec3::Zero, {0.2f, 0.3f, 0.2f}, brass, M::AlongX());
    // Wider but shorter than the drum, so 0.05 of brass shows at each end.
    M::Part(reel, "Wound cable", M::Cylinder, engine::Vec3::Zero, {0.23f, 0.2f, 0.23f},
            M::Surface("Winch cable", {0.85f, 0.58f, 0.22f, 1.0f}, 0.7f), M::AlongX());
    // Set off the axis and rising above the cable's radius of 0.115, it makes the turning visible;
    // the round drum and cable alone would look still.
    M::Part(reel, "Drum stripe", M::Cube, {0.0f, 0.118f, 0.0f}, {0.26f, 0.02f, 0.03f},
            M::Surface("Winch stripe", palette::Needle));
    M::Part(handle, "Boom", M::Cube, {0.0f, 0.02f, -0.33f}, {0.06f, 0.06f, 0.42f}, steel);
    // Overlaps the boom's end at z = -0.54 by 0.01, so no gap shows between them.
    M::Part(handle, "Fairlead", M::Cylinder, {0.0f, 0.02f, -0.56f}, {0.11f, 0.06f, 0.11f},
            M::Glow("Winch Energy fairlead", palette::EnergyBase, palette::EnergyGlow), M::AlongZ());
    // The pivot is at the eye, just ahead of the fairlead's front at z = -0.59. The other pieces
    // hang below it, so the hook swings or lowers as one.
    engine::GameObject& hook = M::Pivot(handle, "ANIM_WinchHook", {0.0f, -0.03f, -0.6f});
    M::Part(hook, "Hook eye", M::Cylinder, engine::Vec3::Zero, {0.05f, 0.02f, 0.05f}, steel, M::AlongX());
    M::Part(hook, "Hook shank", M::Cube, {0.0f, -0.06f, 0.0f}, {0.025f, 0.1f, 0.025f}, steel);
    M::Part(hook, "Hook bend", M::Cube, {0.025f, -0.11f, 0.0f}, {0.075f, 0.025f, 0.025f}, steel);
    // Rises from the bend parallel to the shank, leaving a 0.03 opening between them on the +x
    // side.
    M::Part(hook, "Hook point", M::Cube, {0.055f, -0.085f, 0.0f}, {0.025f, 0.06f, 0.025f}, steel);
    M::Part(handle, "Grip post", M::Cube, {0.0f, -0.19f, 0.16f}, {0.04f, 0.1f, 0.04f}, dark);
    M::Part(handle, "Grip", M::Cylinder, {0.0f, -0.24f, 0.22f}, {0.07f, 0.22f, 0.07f},
            M::Surface("Winch grip", palette::Rubber), M::AlongZ());
    // Level with the boom and fairlead, not with the hook, and under the handle, so it stays put
    // when the hook moves.
    M::Pivot(handle, "SOCKET_Intake", {0.0f, 0.02f, -0.6f});
}

// An emitter along -z holding a dark core between two prongs, three rings of beads orbiting it.
void BuildSingularityModel(engine::GameObject& handle) {
    const auto body = M::Surface("Singularity emitter", {0.22f, 0.16f, 0.32f, 1.0f}, 0.6f, 0.65f);
    const auto steel = M::Surface("Singularity prongs", palette::Steel, 0.85f);
    const auto beads = M::Glow("Singularity Energy beads", palette::EnergyBase, palette::EnergyGlow);
    // Shared by the core, the three orbits and the intake, so changing this one value moves them
    // together; the prongs have their own positions.
    const engine::Vector3 core{0.0f, 0.0f, -0.3f};
    M::Part(handle, "Emitter body", M::Cylinder, {0.0f, 0.0f, 0.2f}, {0.22f, 0.4f, 0.22f}, body, M::AlongZ());
    M::Part(handle, "Grip", M::Cube, {0.0f, -0.18f, 0.26f}, {0.07f, 0.2f, 0.09f},
            M::Surface("Singularity grip", palette::Rubber));
    M::Part(handle, "Emitter collar", M::Cylinder, {0.0f, 0.0f, -0.02f}, {0.3f, 0.05f, 0.3f},
            M::Glow("Singularity Energy collar", palette::EnergyBase, palette::EnergyGlow), M::AlongZ());
    // The prongs start inside the collar at z = -0.03 and end at -0.25, level with the back of the
    // core, whose radius is 0.05.
    M::Part(handle, "Prong top", M::Cube, {0.0f, 0.12f, -0.14f}, {0.03f, 0.03f, 0.22f}, steel);
    M::Part(handle, "Prong bottom", M::Cube, {0.0f, -0.12f, -0.14f}, {0.03f, 0.03f, 0.22f}, steel);
    // The core and the rings are separate pivots under the handle, so turning or scaling one
    // leaves the others alone.
    engine::GameObject& anchor = M::Pivot(handle, "ANIM_Singularity", core);
    M::Part(anchor, "Singularity core", M::Sphere, engine::Vec3::Zero, engine::Vector3{0.1f},
            M::Surface("Singularity core", {0.01f, 0.005f, 0.02f, 1.0f}, 0.0f, 0.9f));
    // Each ring turns about its own axis (y, x, z), so its beads lie in the plane across it.
    engine::GameObject& ring0 = M::Pivot(handle, "ANIM_Orbit0", core);
    // Opposite beads keep the ring balanced about its pivot: a half turn about y swaps them.
    M::Part(ring0, "Bead", M::Sphere, {0.2f, 0.0f, 0.0f}, engine::Vector3{0.04f}, beads);
    M::Part(ring0, "Bead", M::Sphere, {-0.2f, 0.0f, 0.0f}, engine::Vector3{0.04f}, beads);
    engine::GameObject& ring1 = M::Pivot(handle, "ANIM_Orbit1", core);
    M::Part(ring1, "Bead", M::Sphere, {0.0f, 0.17f, 0.0f}, engine::Vector3{0.035f}, beads);
    M::Part(ring1, "Bead", M::Sphere, {0.0f, -0.17f, 0.0f}, engine::Vector3{0.035f}, beads);
    engine::GameObject& ring2 = M::Pivot(handle, "ANIM_Orbit2", core);
    // The diagonal offset gives a radius of about 0.184, between the other rings' 0.17 and 0.2.
    M::Part(ring2, "Bead", M::Sphere, {0.13f, 0.13f, 0.0f}, engine::Vector3{0.03f}, beads);
    M::Part(ring2, "Bead", M::Sphere, {-0.13f, -0.13f, 0.0f}, engine::Vector3{0.03f}, beads);
    // At the core's centre, so it lies inside the sphere and not on a surface.
    M::Pivot(handle, "SOCKET_Intake", core);
}

} // namespace velmora
