#include "scenes/vault/VaultBlocks.h"
#include "scenes/vault/VaultGeometry.h"
#include "scenes/vault/VaultLayout.h"

#include "vault/CargoElevator.h"
#include "vault/ElevatorControl.h"
#include "vault/ElevatorLandingGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <string>

namespace velmora {

namespace {

constexpr float ButtonSize = 0.22f;
constexpr float ButtonHeight = 1.2f;
constexpr float BarrierHeight = 2.2f;
constexpr float BarrierThickness = 0.08f;
/// Metres between the cabin's ride buttons on its back wall.
constexpr float CabinButtonPitch = 0.3f;

/// A button box whose own collider the player aims at, its drawn box the state lamp.
ElevatorControl& Button(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                        const engine::Vector3& centre, const VaultMaterials& materials) {
    engine::GameObject& button =
        VaultBlock(scene, &parent, name, centre, {ButtonSize, ButtonSize, ButtonSize}, materials.lamp);
    return button.AddComponent<ElevatorControl>();
}

/// The landing of one stop: its barrier across the shaft's landing side and its call button beside it.
void Landing(engine::Scene& scene, engine::GameObject& shaft, CargoElevator& lift, int floor, float height,
             const VaultMaterials& materials) {
    const float side = VaultLayout::ShaftSide;
    const std::string name = VaultLayout::FloorName(floor);
    engine::GameObject& barrier =
        VaultBlock(scene, &shaft, "Landing barrier " + name, {0.0f, height + BarrierHeight * 0.5f, -side * 0.5f - 0.1f},
                   {side - 0.4f, BarrierHeight, BarrierThickness}, materials.railing);
    barrier.AddComponent<ElevatorLandingGate>().Configure(&lift, floor, &barrier.GetTransform());
    ElevatorControl& call = Button(scene, shaft, "Lift call " + name,
                                   {-side * 0.5f - 0.4f, height + ButtonHeight, -side * 0.5f - 0.2f}, materials);
    call.Configure(&lift, floor, true, nullptr, call.GetGameObject().GetComponent<engine::MeshRenderer>());
}

} // namespace

void BuildVaultLiftControls(engine::Scene& scene, const VaultShaft& shaft, const VaultMaterials& materials) {
    auto* lift = shaft.car->GetComponent<CargoElevator>();
    const std::vector<float> heights = VaultLayout::FloorHeights();
    const float back = (VaultLayout::ShaftSide - 0.4f) * 0.5f - 0.1f;
    for (int floor = 0; floor < VaultLayout::FloorCount; ++floor) {
        Landing(scene, *shaft.shaft, *lift, floor, heights[static_cast<std::size_t>(floor)], materials);
        const float x = (static_cast<float>(floor) - (VaultLayout::FloorCount - 1) * 0.5f) * CabinButtonPitch;
        ElevatorControl& ride = Button(scene, *shaft.car, "Lift button " + VaultLayout::FloorName(floor),
                                       {x, ButtonHeight, back}, materials);
        ride.Configure(lift, floor, false, nullptr, ride.GetGameObject().GetComponent<engine::MeshRenderer>());
    }
}

} // namespace velmora
