#include "scenes/vault/VaultBlocks.h"
#include "scenes/vault/VaultGeometry.h"
#include "scenes/vault/VaultLayout.h"

#include "vault/CargoElevator.h"
#include "vault/ElevatorControl.h"
#include "vault/ElevatorFloorIndicator.h"
#include "vault/ElevatorLandingGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/gui/TextMesh.h"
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
/// Lettering is rasterised at this many pixels per em; its height in metres is the em times the letter scale.
constexpr int LetteringPixels = 64;
/// A button's stop name, about 9 cm high, over the button.
constexpr float ButtonLetterScale = 0.0014f;
/// The floor display's reading, about 28 cm high, over the landing and the cabin's buttons.
constexpr float DisplayLetterScale = 0.0044f;
constexpr float DisplayHeight = 2.55f;
/// The dark plate behind the display's reading (wide enough for "00  >  05").
constexpr engine::Vector3 DisplayPlate{1.1f, 0.42f, 0.04f};
constexpr engine::Color ButtonLettering{1.0f, 0.94f, 0.7f, 1.0f};
constexpr engine::Color DisplayLettering{1.0f, 0.59f, 0.15f, 1.0f};
/// Lettering stands this far in front of the face it is written on, so the two never fight for the same depth.
constexpr float LetteringLift = 0.01f;

/// Lettering centred on `centre` (local to `parent`), read by someone looking along the shaft's +z: from a landing
/// towards the shaft, or from inside the car towards its back wall.
engine::gui::TextMesh& Lettering(engine::GameObject& parent, const std::string& name, const engine::Vector3& centre,
                                 float scale, const engine::Color& colour) {
    engine::GameObject& object = parent.CreateChild(name);
    object.GetTransform().SetLocalPosition(centre);
    auto& text = object.AddComponent<engine::gui::TextMesh>();
    text.SetFontSize(LetteringPixels);
    text.SetCharacterSize(scale);
    text.SetAnchor(engine::gui::TextAnchor::MiddleCenter);
    text.SetColor(colour);
    text.SetRichText(false);
    return text;
}

/// A button box whose own collider the player aims at, its drawn box the state lamp, its stop's name over it.
void Button(engine::Scene& scene, engine::GameObject& parent, const std::string& name, const engine::Vector3& centre,
            CargoElevator& lift, int floor, bool call, const VaultMaterials& materials) {
    engine::GameObject& button =
        VaultBlock(scene, &parent, name, centre, {ButtonSize, ButtonSize, ButtonSize}, materials.lamp);
    engine::gui::TextMesh& label =
        Lettering(parent, name + " label",
                  centre + engine::Vector3{0.0f, ButtonSize * 0.5f + 0.08f, -ButtonSize * 0.5f - LetteringLift},
                  ButtonLetterScale, ButtonLettering);
    button.AddComponent<ElevatorControl>().Configure(&lift, floor, call, &label,
                                                     button.GetComponent<engine::MeshRenderer>());
}

/// A floor display on its plate, showing the car's stop (and its target during a ride).
void FloorDisplay(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                  const engine::Vector3& centre, CargoElevator& lift, const VaultMaterials& materials) {
    VaultShape(scene, &parent, name + " plate",
               centre + engine::Vector3{0.0f, 0.0f, DisplayPlate.z * 0.5f + LetteringLift}, DisplayPlate,
               materials.steel);
    engine::gui::TextMesh& text = Lettering(parent, name, centre, DisplayLetterScale, DisplayLettering);
    text.GetGameObject().AddComponent<ElevatorFloorIndicator>().Configure(&lift, &text);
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
    Button(scene, shaft, "Lift call " + name, {-side * 0.5f - 0.4f, height + ButtonHeight, -side * 0.5f - 0.2f}, lift,
           floor, true, materials);
    FloorDisplay(scene, shaft, "Lift display " + name,
                 {0.0f, height + DisplayHeight, -side * 0.5f - 0.1f - BarrierThickness - LetteringLift}, lift,
                 materials);
}

} // namespace

void BuildVaultLiftControls(engine::Scene& scene, const VaultShaft& shaft, const VaultMaterials& materials) {
    auto* lift = shaft.car->GetComponent<CargoElevator>();
    const std::vector<float> heights = VaultLayout::FloorHeights();
    const float back = (VaultLayout::ShaftSide - 0.4f) * 0.5f - 0.1f;
    for (int floor = 0; floor < VaultLayout::FloorCount; ++floor) {
        Landing(scene, *shaft.shaft, *lift, floor, heights[static_cast<std::size_t>(floor)], materials);
        const float x = (static_cast<float>(floor) - (VaultLayout::FloorCount - 1) * 0.5f) * CabinButtonPitch;
        Button(scene, *shaft.car, "Lift button " + VaultLayout::FloorName(floor), {x, ButtonHeight, back}, *lift, floor,
               false, materials);
    }
    FloorDisplay(scene, *shaft.car, "Lift cabin display", {0.0f, ButtonHeight + 0.6f, back - LetteringLift}, *lift,
                 materials);
}

} // namespace velmora
