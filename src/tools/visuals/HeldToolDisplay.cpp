/*
 * Places the tool models in front of the eye, shows the one in hand and moves it. The configure
 * calls and the switch to resource models store model pointers, pose them, clear the shown tool
 * and then show the hands. Show picks between plain and listed models and records the active art,
 * which the intake lookup, the scoop kick and the gun aiming then consult. Each late update first
 * asks the player's tool controller to aim the gun, then steps the sway from the distance walked
 * and turns this whole node, so the models keep their own local poses.
 */
#include "tools/visuals/HeldToolDisplay.h"

#include "tools/ToolController.h"

#include "tools/player/FirstPersonController.h"
#include "tools/visuals/IAuthoredToolArt.h"
#include "tools/visuals/ToolModels.h"

#include "presentation/PresentationSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include <utility>

namespace velmora {

namespace {

// A pose local to the model's parent, with angles in degrees. The scale is applied to authored
// models only.
struct HoldPose {
    engine::Vector3 position;
    engine::Vector3 euler;
    float scale = 1.0f;
};

constexpr HoldPose ShovelPose{{0.06f, -0.15f, 0.67f}, {-70.4f, -31.9f, 35.0f}};
constexpr HoldPose MagnetPose{{0.34f, -0.28f, 0.72f}, {65.0f, -18.0f, -8.0f}};
constexpr HoldPose VacuumPose{{0.34f, -0.28f, 0.78f}, {-115.0f, -25.0f, -25.0f}};
/// A listed model that carries no animation of its own.
constexpr HoldPose ListedPose{{0.34f, -0.28f, 0.78f}, {-8.0f, 164.0f, 0.0f}};

/// The pose and uniform scale of an authored model, by its tool.
HoldPose AuthoredPose(ToolId tool) {
    switch (tool) {
    case ToolId::TinyMagnet:
        return {{0.26f, -0.29f, 0.54f}, {10.0f, 164.0f, 0.0f}, 0.32f};
    case ToolId::Vacuum:
        return {{0.27f, -0.34f, 0.64f}, {-4.0f, 178.0f, 0.0f}, 0.44f};
    case ToolId::Cyclone:
        return {{0.28f, -0.39f, 0.61f}, {8.0f, -20.0f, 0.0f}, 0.44f};
    case ToolId::Vortex:
    case ToolId::Singularity:
    case ToolId::CoinRailgun:
    case ToolId::CoinShotgun:
    case ToolId::PrismRail:
        return {{0.27f, -0.28f, 0.58f}, {-8.0f, 164.0f, 0.0f}, 0.44f};
    case ToolId::CoinRake:
        return {{0.27f, -0.30f, 0.64f}, {-110.0f, -16.0f, -8.0f}, 0.62f};
    case ToolId::DrillVac:
        return {{0.34f, -0.17f, 0.68f}, {0.0f, -20.0f, -8.0f}, 0.53f};
    case ToolId::VacuumGrenade:
    case ToolId::TeslaFork:
        return {{0.25f, -0.34f, 0.42f}, {-4.0f, -20.0f, -8.0f}, 0.44f};
    case ToolId::GravityAnchor:
        return {{0.27f, -0.36f, 0.50f}, {-8.0f, 164.0f, 0.0f}, 0.44f};
    default:
        return {{0.28f, -0.27f, 0.59f}, {-4.0f, -20.0f, -8.0f}, 0.44f};
    }
}

// Leaves the scale alone, because the magnet's scale belongs to Show and an authored model's is
// set by ApplyHeldPoses.
void Place(engine::GameObject* model, const HoldPose& pose) {
    if (model == nullptr) {
        return;
    }
    engine::Transform& transform = model->GetTransform();
    transform.SetLocalPosition(pose.position);
    transform.SetLocalRotation(engine::Quat::Euler(pose.euler));
}

void SetShown(engine::GameObject* model, bool shown) {
    if (model != nullptr) {
        model->SetActive(shown);
    }
}

bool IsAimedGun(ToolId tool) {
    return tool == ToolId::CoinRailgun || tool == ToolId::CoinShotgun || tool == ToolId::PrismRail;
}

// Squared metres: a target closer than about 0.032 m to the intake gives no steady direction to
// aim along.
constexpr float SqrAimTolerance = 0.001f;

} // namespace

void HeldToolDisplay::Awake() {
    ApplyHeldPoses();
    // Every later sway is composed onto this rotation, so it must be read before the first sway is
    // written.
    _restRotation = GetTransform().LocalRotation();
    FindPlayerRoot();
    if (_magnetVisual != nullptr) {
        _magnetScale = _magnetVisual->GetTransform().LocalScale();
    }
}

void HeldToolDisplay::OnEnable() {
    ApplyHeldPoses();
}

// The player root is the controller's object or, without one, the topmost ancestor. Its position
// is recorded here so that the first step measures movement from the start position and not from
// the world origin.
void HeldToolDisplay::FindPlayerRoot() {
    if (auto* body = GetGameObject().GetComponentInParent<FirstPersonController>()) {
        _playerRoot = &body->GetGameObject();
    } else {
        _playerRoot = &GetGameObject();
        while (_playerRoot->Parent() != nullptr) {
            _playerRoot = _playerRoot->Parent();
        }
    }
    _lastPosition = _playerRoot->GetTransform().Position();
}

void HeldToolDisplay::Configure(engine::GameObject* shovel, engine::GameObject* magnet, engine::GameObject* vacuum) {
    _shovelVisual = shovel;
    _magnetVisual = magnet;
    _vacuumVisual = vacuum;
    // Zero marks the scale as unknown; Show then reads it from the magnet before using it.
    _magnetScale = magnet != nullptr ? magnet->GetTransform().LocalScale() : engine::Vec3::Zero;
    ApplyHeldPoses();
    _restRotation = GetTransform().LocalRotation();
    // Show returns early for a tool that is already shown, so without this reset newly set models
    // would keep whatever active state they came with.
    _shownTool.reset();
    Show(ToolId::Hands);
}

void HeldToolDisplay::ConfigureAdditional(std::vector<AdditionalVisual> visuals) {
    _additionalVisuals = std::move(visuals);
    ApplyHeldPoses();
    _shownTool.reset();
    Show(ToolId::Hands);
}

void HeldToolDisplay::ApplyHeldPoses() {
    Place(_shovelVisual, ShovelPose);
    Place(_magnetVisual, MagnetPose);
    Place(_vacuumVisual, VacuumPose);
    for (const AdditionalVisual& entry : _additionalVisuals) {
        if (entry.visual == nullptr) {
            continue;
        }
        // The art component, not the list itself, decides the pose: a listed model without it gets
        // the common pose and keeps its own scale.
        if (entry.visual->GetComponent<IAuthoredToolArt>() == nullptr) {
            Place(entry.visual, ListedPose);
            continue;
        }
        const HoldPose pose = AuthoredPose(entry.tool);
        Place(entry.visual, pose);
        entry.visual->GetTransform().SetLocalScale(engine::Vector3{pose.scale});
    }
}

void HeldToolDisplay::Show(ToolId tool) {
    if (_shownTool == tool) {
        return;
    }
    _activeArt = nullptr;
    _shownTool = tool;
    _sway.equipOffset = HeldToolSway::EquipTilt;
    _sway.scoopKick = 0.0f;

    // The shovel and the magnet always use their plain models.
    const bool plain = tool == ToolId::Shovel || tool == ToolId::Magnet;
    // A listed model replaces the plain one for its tool: with a vacuum in the list, the plain
    // vacuum stays hidden. An entry with a null model does not count, so the plain model still
    // shows.
    bool authored = false;
    if (!plain) {
        for (const AdditionalVisual& entry : _additionalVisuals) {
            authored = authored || (entry.tool == tool && entry.visual != nullptr);
        }
    }
    SetShown(_shovelVisual, !authored && tool == ToolId::Shovel);
    if (_magnetVisual != nullptr) {
        engine::Transform& magnet = _magnetVisual->GetTransform();
        if (engine::Vec3::SqrMagnitude(_magnetScale) < 1e-10f) {
            _magnetScale = magnet.LocalScale();
        }
        // Scales from the stored full size and never from the current one, so showing the tiny
        // magnet repeatedly gives 0.32 each time, not 0.32 and then 0.1024.
        magnet.SetLocalScale(tool == ToolId::TinyMagnet ? _magnetScale * TinyMagnetScale : _magnetScale);
        SetShown(_magnetVisual, !authored && (tool == ToolId::Magnet || tool == ToolId::TinyMagnet));
    }
    SetShown(_vacuumVisual, !authored && tool == ToolId::Vacuum);
    for (const AdditionalVisual& entry : _additionalVisuals) {
        if (entry.visual == nullptr) {
            continue;
        }
        const bool shown = !plain && entry.tool == tool;
        entry.visual->SetActive(shown);
        if (shown) {
            // Stays null for a listed model without the art component.
            _activeArt = entry.visual->GetComponent<IAuthoredToolArt>();
        }
    }
}

// An active art without an intake yields null and does not fall back to the magnet.
engine::GameObject* HeldToolDisplay::ActiveIntake() const {
    if (_activeArt != nullptr) {
        if (engine::GameObject* intake = _activeArt->Intake()) {
            return intake;
        }
    }
    if (_activeArt == nullptr && _magnetVisual != nullptr &&
        (_shownTool == ToolId::Magnet || _shownTool == ToolId::TinyMagnet)) {
        engine::GameObject* intake = _magnetVisual->FindChild("Intake");
        return intake != nullptr ? intake : _magnetVisual;
    }
    return nullptr;
}

void HeldToolDisplay::PlayScoop() {
    if (_activeArt == nullptr) {
        _sway.scoopKick = HeldToolSway::ScoopKick;
    }
}

void HeldToolDisplay::AimActiveTool(const engine::Vector3& target) {
    if (_activeArt == nullptr || !_shownTool || !IsAimedGun(*_shownTool)) {
        return;
    }
    engine::GameObject* intake = _activeArt->Intake();
    // The art interface is not itself a component, so the cast reaches the transform of the model
    // that carries it.
    auto* model = dynamic_cast<engine::Component*>(_activeArt);
    if (intake == nullptr || model == nullptr) {
        return;
    }
    engine::Transform& pose = model->GetTransform();
    // The intake lies away from the pivot, so one turn leaves a small error; three correct it.
    for (int pass = 0; pass < 3; ++pass) {
        // Read afresh on each pass, since the previous turn has moved the intake.
        const engine::Vector3 toTarget = target - intake->GetTransform().Position();
        if (engine::Vec3::SqrMagnitude(toTarget) < SqrAimTolerance) {
            return;
        }
        const engine::Vector3 direction = engine::Vec3::Magnitude(toTarget) > engine::Vec3::NormalizeEpsilon
                                              ? engine::Vec3::Normalize(toTarget)
                                              : engine::Vec3::Zero;
        const engine::Vector3 barrel = -pose.Forward();
        // The correction is a world-space turn from the present barrel direction, so it goes on
        // the left of the current rotation.
        pose.SetRotation(engine::Quat::FromToRotation(barrel, direction) * pose.Rotation());
    }
}

void HeldToolDisplay::UseResourceMeshes() {
    if (_resourceMeshesLoaded) {
        return;
    }
    // Both models are built before any old one is hidden or replaced, so an exception here leaves
    // the display as it was and the loaded flag unset.
    engine::GameObject& shovel = BuildResourceModel(ToolModels::ShovelPath, "Resource shovel", ShovelLength, false);
    engine::GameObject& magnet = BuildResourceModel(ToolModels::MagnetPath, "Resource magnet", MagnetLength, true);
    SetShown(_shovelVisual, false);
    SetShown(_magnetVisual, false);
    for (const AdditionalVisual& entry : _additionalVisuals) {
        SetShown(entry.visual, false);
    }
    _shovelVisual = &shovel;
    _magnetVisual = &magnet;
    // Taken before Show, which would otherwise give the new magnet the old one's scale.
    _magnetScale = magnet.GetTransform().LocalScale();
    _resourceMeshesLoaded = true;
    ApplyHeldPoses();
    _shownTool.reset();
    Show(ToolId::Hands);
}

void HeldToolDisplay::LateUpdate() {
    if (_playerRoot == nullptr) {
        return;
    }
    // The held guns point where the player aims, after every update of the frame.
    if (auto* tools = _playerRoot->GetComponent<ToolController>()) {
        tools->Effects().AimHeldGun();
    }
    const float deltaTime = engine::Time::deltaTime();
    if (deltaTime <= 0.0f) {
        return;
    }
    const engine::Vector3 position = _playerRoot->GetTransform().Position();
    // Horizontal distance only, so jumping and falling do not drive the walking sway: a move of
    // 0.03 m in x and 0.04 m in z counts as 0.05 m.
    const float moved = std::hypot(position.x - _lastPosition.x, position.z - _lastPosition.z);
    _lastPosition = position;
    // The shovel has no charged use yet, so its charge tilt rests at 0.
    const std::optional<engine::Quaternion> sway =
        _sway.Step(deltaTime, moved, PresentationSettings::ToolMotion(), 0.0f);
    if (sway) {
        // Composed from the rest rotation each time, so sway does not build up over frames. When
        // the step returns nothing, the node keeps its last rotation.
        GetTransform().SetLocalRotation(_restRotation * *sway);
    }
}

} // namespace velmora
