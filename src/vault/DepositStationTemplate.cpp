#include "vault/DepositStationTemplate.h"
#include "vault/VaultMaterials.h"

#include "vault/DepositMachine.h"
#include "vault/DepositMachineVisual.h"

#include "coins/CoinAssets.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/resources/Resources.h"

#include <array>
#include <string>
#include <vector>

namespace velmora {

namespace {

constexpr engine::Vector3 FlapRest{0.0f, 1.52f, -0.28f};
constexpr engine::Vector3 PressRest{0.0f, 1.95f, 0.15f};
constexpr engine::Vector3 RollerRest{0.0f, 1.18f, 0.3f};
/// The counter's digits: centres 0.2 m apart on the front of the console, low enough under the coin tray's lip that
/// a player standing a metre or more in front sees every segment past it.
constexpr float FirstDigitX = -0.6f;
constexpr float DigitPitch = 0.2f;
constexpr float CounterY = 0.68f;
constexpr float CounterFront = -0.43f;

struct SegmentShape {
    engine::Vector2 offset;
    bool horizontal;
};

/// Segments A to G of one digit round its centre, metres.
constexpr std::array<SegmentShape, 7> SegmentShapes = {{{{0.0f, 0.11f}, true},
                                                        {{0.06f, 0.055f}, false},
                                                        {{0.06f, -0.055f}, false},
                                                        {{0.0f, -0.11f}, true},
                                                        {{-0.06f, -0.055f}, false},
                                                        {{-0.06f, 0.055f}, false},
                                                        {{0.0f, 0.0f}, true}}};

engine::MeshRenderer& AddShape(engine::GameObject& parent, const std::string& name, engine::PrimitiveType type,
                               const engine::Vector3& position, const engine::Vector3& size,
                               const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& part = parent.CreateChild(name);
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(size);
    part.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(type));
    return part.AddComponent<engine::MeshRenderer>(material);
}

engine::GameObject& AddPoint(engine::GameObject& parent, const char* name, const engine::Vector3& position) {
    engine::GameObject& point = parent.CreateChild(name);
    point.GetTransform().SetLocalPosition(position);
    return point;
}

engine::AnimationCurve Hold(float value) {
    return engine::AnimationCurve::Constant(value);
}

std::shared_ptr<const engine::AnimationClip> MakeDepositClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    // The flap tips in to let the coins drop, and back.
    clip->AddTrack("Hopper flap", engine::AnimatedProperty::LocalEulerAngles,
                   engine::AnimationCurve{{0.0f, 0.0f}, {0.25f, -35.0f}, {0.55f, 0.0f}, {1.0f, 0.0f}}, Hold(0.0f),
                   Hold(0.0f));
    // The press comes down on the batch.
    clip->AddTrack("Coin press", engine::AnimatedProperty::LocalPosition, Hold(PressRest.x),
                   engine::AnimationCurve{
                       {0.0f, PressRest.y}, {0.35f, PressRest.y}, {0.6f, PressRest.y - 0.16f}, {1.0f, PressRest.y}},
                   Hold(PressRest.z));
    // The roller turns once a cycle.
    clip->AddTrack("Counting roller", engine::AnimatedProperty::LocalEulerAngles,
                   engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 360.0f), Hold(0.0f), Hold(90.0f));
    return clip;
}

} // namespace

std::shared_ptr<const engine::AnimationClip> DepositStationTemplate::DepositClip() {
    static const std::shared_ptr<const engine::AnimationClip> clip = MakeDepositClip();
    return clip;
}

void DepositStationTemplate::Build(engine::GameObject& root) {
    constexpr engine::Color SegmentLit{0.35f, 0.12f, 0.03f, 1.0f};
    constexpr engine::Color SegmentGlow{1.0f, 0.35f, 0.06f, 1.0f};
    constexpr engine::Color LampBase{0.2f, 0.72f, 0.39f, 1.0f};
    constexpr engine::Color LampIdle{0.07f, 0.252f, 0.1365f, 0.35f};
    const auto steel = VaultMaterials::Lit("Station petrol steel", {0.075f, 0.19f, 0.2f, 1.0f}, 0.65f);
    const auto brass = VaultMaterials::Lit("Station brass", {0.85f, 0.54f, 0.14f, 1.0f}, 0.8f);
    const auto recess = VaultMaterials::Lit("Station recess", {0.025f, 0.035f, 0.04f, 1.0f}, 0.2f);
    const auto segmentOn = VaultMaterials::Lit("Counter segment lit", SegmentLit, 0.0f, &SegmentGlow);
    const auto segmentOff = VaultMaterials::Lit("Counter segment dark", {0.09f, 0.06f, 0.05f, 1.0f}, 0.0f);
    const auto lampMaterial = VaultMaterials::Lit("Activity lamp", LampBase, 0.0f, &LampIdle);

    engine::GameObject& model = root.CreateChild("Station model");
    AddShape(model, "Console", engine::PrimitiveType::Cube, {0.0f, 0.55f, 0.0f}, {1.6f, 1.1f, 0.8f}, steel);
    AddShape(model, "Hopper", engine::PrimitiveType::Cube, {0.0f, 1.3f, 0.1f}, {1.2f, 0.4f, 0.7f}, brass);
    AddShape(model, "Coin tray", engine::PrimitiveType::Cube, {0.0f, 1.12f, -0.5f}, {0.9f, 0.04f, 0.3f}, brass);
    AddShape(model, "Hopper flap", engine::PrimitiveType::Cube, FlapRest, {1.0f, 0.04f, 0.3f}, steel);
    AddShape(model, "Coin press", engine::PrimitiveType::Cube, PressRest, {0.5f, 0.3f, 0.4f}, brass);
    // The press hangs from a gantry over the hopper.
    for (const float x : {-0.36f, 0.36f}) {
        AddShape(model, "Press post", engine::PrimitiveType::Cube, {x, 1.85f, PressRest.z}, {0.06f, 0.7f, 0.06f},
                 steel);
    }
    AddShape(model, "Press beam", engine::PrimitiveType::Cube, {0.0f, 2.2f, PressRest.z}, {0.8f, 0.06f, 0.08f}, steel);
    engine::MeshRenderer& roller =
        AddShape(model, "Counting roller", engine::PrimitiveType::Cylinder, RollerRest, {0.16f, 0.45f, 0.16f}, steel);
    roller.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    AddShape(model, "Counter panel", engine::PrimitiveType::Cube, {0.0f, CounterY, -0.41f}, {1.5f, 0.34f, 0.02f},
             recess);

    std::vector<engine::Renderer*> segments;
    segments.reserve(DepositMachineVisual::SegmentCount);
    for (int digit = 0; digit < 7; ++digit) {
        engine::GameObject& place =
            AddPoint(model, ("Counter digit " + std::to_string(digit)).c_str(),
                     {FirstDigitX + DigitPitch * static_cast<float>(digit), CounterY, CounterFront});
        for (std::size_t segment = 0; segment < SegmentShapes.size(); ++segment) {
            const SegmentShape& shape = SegmentShapes[segment];
            const engine::Vector3 size =
                shape.horizontal ? engine::Vector3{0.1f, 0.022f, 0.01f} : engine::Vector3{0.022f, 0.1f, 0.01f};
            segments.push_back(&AddShape(place, std::string("Segment ") + static_cast<char>('A' + segment),
                                         engine::PrimitiveType::Cube, {shape.offset.x, shape.offset.y, 0.0f}, size,
                                         segmentOff));
        }
    }
    engine::MeshRenderer& lamp = AddShape(model, "Activity lamp", engine::PrimitiveType::Sphere, {0.68f, 1.2f, -0.36f},
                                          {0.12f, 0.12f, 0.12f}, lampMaterial);

    engine::GameObject& coin = model.CreateChild("Game coin");
    coin.GetTransform().SetLocalEulerAngles({270.0f, 0.0f, 0.0f});
    coin.AddComponent<engine::MeshFilter>(engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath));
    coin.AddComponent<engine::MeshRenderer>(engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath));
    coin.SetActive(false);

    DepositMachineVisual::CoinPath path;
    path.drop = &AddPoint(model, "Coin drop", {0.0f, 1.75f, -0.55f});
    path.tray = &AddPoint(model, "Coin tray point", {0.0f, 1.16f, -0.55f});
    path.intake = &AddPoint(model, "Coin intake", {0.0f, 1.16f, -0.2f});
    path.throat = &AddPoint(model, "Coin throat", {0.0f, 1.18f, 0.12f});
    path.hidden = &AddPoint(model, "Coin hidden", {0.0f, 0.75f, 0.12f});

    auto& target = root.AddComponent<engine::BoxCollider>();
    target.SetCenter({0.0f, 1.05f, 0.0f});
    target.SetSize({1.6f, 2.1f, 0.9f});

    DepositMachine& machine = root.AddComponent<DepositMachine>();
    DepositMachineVisual& visual = root.AddComponent<DepositMachineVisual>();
    visual.Configure(&machine, &model, DepositClip(), std::move(segments), segmentOn, segmentOff, &lamp, &coin, path);
}

} // namespace velmora
