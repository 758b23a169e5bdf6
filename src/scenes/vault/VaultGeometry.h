#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace velmora {

struct VaultMaterials;

/// The lift's shaft (at world height 0), its car authored at the top stop, and the car's cabin gates.
struct VaultShaft {
    engine::GameObject* shaft = nullptr;
    engine::GameObject* car = nullptr;
    std::vector<engine::Transform*> gates;
};

/// The vault's builders, one per part of the level, called by the scene in this order: the hall, the galleries,
/// the stairs and the shaft, which the pile rests on and around, then the stations, the terminals, the dressing and
/// the lights.

/// The hall floor (its top at the pile's height), the four walls round the pile's footprint and the ceiling over them.
void BuildVaultHall(engine::Scene& scene, const VaultMaterials& materials);
/// The galleries of floors 04 to 00 along the north wall, each open round the shaft's well, with a rail along the
/// top gallery's pit edge that leaves a gap to step down onto the pile.
void BuildVaultGalleries(engine::Scene& scene, const VaultMaterials& materials);
/// The stair flights along the west wall between consecutive floors, and the scene's record of their route.
/// Returns the route, bottom first.
std::vector<engine::Vector3> BuildVaultStairs(engine::Scene& scene, const VaultMaterials& materials);
/// The shaft's frame posts, the car at the top stop with its cabin gates, and the lift that moves it.
VaultShaft BuildVaultShaft(engine::Scene& scene, const VaultMaterials& materials);
/// At each stop a landing barrier, a call button and a floor display over the barrier; in the car a ride button per
/// stop and a floor display over them. Every button carries its stop's name.
void BuildVaultLiftControls(engine::Scene& scene, const VaultShaft& shaft, const VaultMaterials& materials);
/// One deposit station per floor, its rank the floor's number, each under its own spawn root ("Deposit station 00"
/// on the top gallery to "Deposit station 05" on the hall floor), facing the pit.
void BuildVaultStations(engine::Scene& scene);
/// The upgrade terminal (with its camera focus) and the infrastructure terminal on the top gallery.
void BuildVaultTerminals(engine::Scene& scene, const VaultMaterials& materials);
/// The dressing the run's skills show: a signal lamp over each ranked station, the shaft's lights.
void BuildVaultDressing(engine::Scene& scene, const VaultMaterials& materials);
/// The ambient light, the key light over the pit with its shadows, the lamps hung from the hall's ceiling and a work
/// light over each gallery.
void BuildVaultLights(engine::Scene& scene, const VaultMaterials& materials);

} // namespace velmora
