// Finding an authored model's parts and glowing renderers once, and the per-frame steps around its item's
// animation: availability, the smoothed drive, spin and cash-flow levels, the use kick, the energy glow and the
// pocket bank's breathing handle and lamps.
#include "tools/visuals/AuthoredToolVisual.h"

#include "tools/ToolController.h"
#include "tools/visuals/SingularityVfx.h"

#include "presentation/PresentationSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace velmora {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

/// Node names of the bound parts, in the order of `AuthoredToolVisual::Part`.
constexpr std::string_view PartNames[] = {
    "ANIM_Handling",           "ANIM_MagnetFan",     "ANIM_VacuumFan",    "ANIM_Bellows",    "ANIM_PressureNeedle",
    "ANIM_PressureNeedleRear", "ANIM_ReliefValve",   "ANIM_ChargeNeedle", "ANIM_BankRotor",  "ANIM_WinchReel",
    "ANIM_WinchHook",          "ANIM_Orbit0",        "ANIM_Orbit1",       "ANIM_Orbit2",     "ANIM_RakeHead",
    "ANIM_RailCarriage",       "ANIM_DrillAuger",    "ANIM_DrillFan",     "ANIM_HeatNeedle", "ANIM_GrenadeRotor",
    "ANIM_GrenadePin",         "ANIM_Barrel",        "ANIM_Pump",         "ANIM_PostL",      "ANIM_PostR",
    "ANIM_ThumperPiston",      "ANIM_ThumperSpring", "ANIM_PrismCore",    "ANIM_PrismRails", "ANIM_Dish",
    "ANIM_Singularity",
};

constexpr std::string_view HandlingName = "ANIM_Handling";
constexpr std::string_view IntakeName = "SOCKET_Intake";

// Matches any part of the name, so a material with a prefix or suffix around the word still
// counts. Empty material slots are skipped.
bool AnyMaterialNamed(const engine::Renderer& renderer, std::string_view word) {
    return std::any_of(
        renderer.SharedMaterials().begin(), renderer.SharedMaterials().end(),
        [word](const auto& material) { return material && material->Name().find(word) != std::string::npos; });
}

// Starts at the parent, so a node does not count as its own ancestor.
bool IsAncestorOf(const engine::GameObject& node, const engine::GameObject& descendant) {
    for (const engine::GameObject* above = descendant.Parent(); above != nullptr; above = above->Parent()) {
        if (above == &node) {
            return true;
        }
    }
    return false;
}

/// The nodes below `node` that belong under the handle: drawn, animated or socket nodes outside the handle's
/// subtree and off its line of ancestors. A node that moves takes its children along, so they are not visited.
void CollectStrays(const engine::GameObject& node, const engine::GameObject& handle,
                   std::vector<engine::GameObject*>& strays) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        engine::GameObject& child = node.Child(i);
        // The handle's subtree is already where it belongs and is not searched.
        if (&child == &handle) {
            continue;
        }
        const std::string_view name = child.Name();
        const bool belongs = child.GetComponent<engine::Renderer>() != nullptr || name.starts_with("ANIM_") ||
                             name.starts_with("SOCKET_");
        // An ancestor of the handle cannot be moved beneath it without closing a loop in the
        // hierarchy. Such a node stays put and its other children are searched instead.
        if (belongs && !IsAncestorOf(child, handle)) {
            strays.push_back(&child);
        } else {
            CollectStrays(child, handle, strays);
        }
    }
}

/// The lowest y, in `space`'s own frame, of the corners of every mesh's box under `root` (`root` included); 0
/// when nothing under it draws a mesh.
float LowestPoint(const engine::GameObject& root, const engine::Transform& space) {
    const engine::Matrix4x4 toSpace = space.WorldToLocalMatrix();
    bool found = false;
    float lowest = 0.0f;
    for (engine::Renderer* renderer : root.GetComponentsInChildren<engine::Renderer>(true)) {
        const auto* filter = renderer->GetGameObject().GetComponent<engine::MeshFilter>();
        if (filter == nullptr || filter->SharedMesh() == nullptr) {
            continue;
        }
        const engine::Bounds& box = filter->SharedMesh()->GetBounds();
        // Takes a point from the mesh's own frame to the world and from there into the frame of
        // `space`.
        const engine::Matrix4x4 toLocal = toSpace * renderer->GetTransform().LocalToWorldMatrix();
        // The three low bits of the counter choose the sign on each axis: corner 5 is binary 101,
        // which gives +x, -y, +z. All eight are needed because a rotated box can have its lowest
        // point at any of them.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 offset{(corner & 1) != 0 ? box.extents.x : -box.extents.x,
                                         (corner & 2) != 0 ? box.extents.y : -box.extents.y,
                                         (corner & 4) != 0 ? box.extents.z : -box.extents.z};
            const float y = engine::Mat4::MultiplyPoint(toLocal, box.center + offset).y;
            // The first corner replaces the initial 0, which would otherwise win over a model
            // lying entirely above the origin.
            lowest = found ? std::min(lowest, y) : y;
            found = true;
        }
    }
    return lowest;
}

/// Moves `from` toward `to` by the fraction `t`, keeping `from`'s alpha.
engine::Color TowardKeepingAlpha(const engine::Color& from, const engine::Color& to, float t) {
    engine::Color moved = engine::Color::Lerp(from, to, t);
    moved.a = from.a;
    return moved;
}

} // namespace

// Const because only the scene transform is written; the stored rest values stay as they were
// captured.
void AuthoredToolVisual::Pose::Reset() const {
    Transform->SetLocalPosition(Position);
    Transform->SetLocalRotation(Rotation);
    Transform->SetLocalScale(Scale);
}

AuthoredToolVisual::AuthoredToolVisual() {
    // -1 marks a part as absent, so `Bound` answers null for every part until `CacheParts` has
    // filled the table.
    _bound.fill(-1);
}

AuthoredToolVisual::~AuthoredToolVisual() = default;

// Safe to ask before the model is enabled, since the search runs on demand. Null when the model
// has no node with the intake's name.
engine::GameObject* AuthoredToolVisual::Intake() const {
    EnsureCached();
    return _intake;
}

int AuthoredToolVisual::MovingPartCount() const {
    EnsureCached();
    return static_cast<int>(_parts.size());
}

void AuthoredToolVisual::SetContext(ToolController* tools, bool deployed) {
    _tools = tools;
    _deployed = deployed;
    // Has to come before settling, because the lamps updated there are found by the caching step.
    CacheParts();
    SettleIfSwitchedOn();
}

void AuthoredToolVisual::Configure(ItemId id) {
    _item = id;
    CacheParts();
    SettleIfSwitchedOn();
}

void AuthoredToolVisual::RepairHandlingHierarchy(engine::GameObject& root) {
    engine::GameObject* handle = root.FindDescendant(HandlingName);
    if (handle == nullptr) {
        return;
    }
    // Nodes are gathered first and moved afterwards: reparenting during the walk would change the
    // child counts and indices it relies on. A model without a handle is left as it is.
    std::vector<engine::GameObject*> strays;
    CollectStrays(root, *handle, strays);
    for (engine::GameObject* stray : strays) {
        stray->SetParent(handle, true);
    }
}

void AuthoredToolVisual::EnsureCached() const {
    // Finding the parts changes no pose; it only fills the lookups the const reads answer from.
    if (!_cached) {
        const_cast<AuthoredToolVisual*>(this)->CacheParts();
    }
}

void AuthoredToolVisual::CacheParts() {
    // The search happens once per component, so nodes or renderers added to the model later are
    // not picked up.
    if (_cached) {
        return;
    }
    _cached = true;
    engine::GameObject& root = GetGameObject();
    // Must precede the reading of rest poses, because a new parent changes what a node's local
    // pose is measured against.
    RepairHandlingHierarchy(root);

    std::vector<engine::GameObject*> pending{&root};
    while (!pending.empty()) {
        engine::GameObject* node = pending.back();
        pending.pop_back();
        // Children are pushed last to first so that they are popped first to last. The walk thus
        // follows hierarchy order, which decides which of two nodes with the same name wins below.
        for (std::size_t i = node->ChildCount(); i > 0; --i) {
            pending.push_back(&node->Child(i - 1));
        }
        const std::string& name = node->Name();
        if (name == IntakeName) {
            _intake = node;
        }
        if (!name.starts_with("ANIM_")) {
            continue;
        }
        engine::Transform& transform = node->GetTransform();
        // The pose found here becomes the zero point of every later motion, so it has to be read
        // before anything animates the part.
        const Pose rest{&transform, transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
        const auto same = std::find_if(_parts.begin(), _parts.end(), [&name](const Pose& pose) {
            return pose.Transform->GetGameObject().Name() == name;
        });
        // A later node with the same name takes over the earlier one's slot, leaving one entry per
        // name. The earlier node is then no longer reset or animated.
        if (same != _parts.end()) {
            *same = rest;
        } else {
            _parts.push_back(rest);
        }
    }
    // Checks only that the counts agree. The order of the names has to be kept in step with the
    // enum by hand.
    static_assert(std::size(PartNames) == static_cast<std::size_t>(Part::Count));
    for (std::size_t part = 0; part < _bound.size(); ++part) {
        const auto found = std::find_if(_parts.begin(), _parts.end(), [part](const Pose& pose) {
            return pose.Transform->GetGameObject().Name() == PartNames[part];
        });
        // Stores an index into `_parts`, which is complete by now; parts the model lacks get -1.
        _bound[part] = found != _parts.end() ? static_cast<int>(found - _parts.begin()) : -1;
    }

    _allRenderers = root.GetComponentsInChildren<engine::Renderer>(true);
    for (engine::Renderer* renderer : _allRenderers) {
        // The lists may overlap: a renderer with several materials can be in more than one of
        // them.
        if (AnyMaterialNamed(*renderer, "HeatMetal")) {
            _heat.push_back(renderer);
        }
        if (AnyMaterialNamed(*renderer, "Energy")) {
            _energy.push_back(renderer);
        }
        const std::shared_ptr<engine::Material> first = renderer->SharedMaterial();
        if (first && first->Name().find("FTStatus") != std::string::npos) {
            // The authored colours are kept because the lamps blend away from them and back again.
            _bankLamps.push_back(
                StatusLamp{renderer, first->GetColor("_BaseColor"), first->GetColor("_EmissionColor")});
        }
    }
    if (const Pose* handle = Bound(Part::Handling)) {
        // Measured with the handle at rest and in its own frame, which is the form
        // `PulseBankScale` needs to hold the lowest point still.
        _bankBaseY = LowestPoint(handle->Transform->GetGameObject(), *handle->Transform);
    }
}

// Null for a part the model does not have. The motion helpers then do nothing, so an item's
// animation may name parts that some models lack.
const AuthoredToolVisual::Pose* AuthoredToolVisual::Bound(Part part) const {
    const int index = _bound[static_cast<std::size_t>(part)];
    return index >= 0 ? &_parts[static_cast<std::size_t>(index)] : nullptr;
}

void AuthoredToolVisual::Rotate(Part part, const engine::Vector3& axis, float degrees) {
    if (const Pose* pose = Bound(part)) {
        // The turn is multiplied on the right of the rest rotation, so `axis` is read in the
        // part's own rest frame. The angle is absolute, not a step from the last frame.
        pose->Transform->SetLocalRotation(pose->Rotation * engine::Quat::AngleAxis(degrees, axis));
    }
}

void AuthoredToolVisual::Shift(Part part, const engine::Vector3& offset) {
    if (const Pose* pose = Bound(part)) {
        // The offset is added in the parent's frame; the part's own rest rotation does not turn
        // it.
        pose->Transform->SetLocalPosition(pose->Position + offset);
    }
}

void AuthoredToolVisual::Scale(Part part, const engine::Vector3& factors) {
    if (const Pose* pose = Bound(part)) {
        pose->Transform->SetLocalScale(pose->Scale * factors);
    }
}

// Takes the current use counter as already seen, so only uses after this moment start a kick.
void AuthoredToolVisual::RememberSequence() {
    if (ToolController* tools = _tools.Get()) {
        _lastSequence = tools->MotionState(_item, _deployed, false).Sequence;
    }
}

void AuthoredToolVisual::SettleIfSwitchedOn() {
    // A model switched on before it was bound or told its item shows its lamps and remembers its use counter now,
    // so that it neither starts from blank lamps nor replays the item's last use.
    if (IsActiveAndEnabled()) {
        UpdateBankLamps();
        RememberSequence();
    }
}

void AuthoredToolVisual::OnEnable() {
    CacheParts();
    if (!_tools) {
        _tools = GetGameObject().GetComponentInParent<ToolController>();
    }
    _cashFlowDrive = 0.0f;
    // Far beyond the longest pulse, 0.55 s, so the model does not appear in the middle of a kick.
    _pulseAge = 100.0f;
    _drive = 0.0f;
    // With the cash-flow level just set to 0, this restores the authored lamp colours.
    UpdateBankLamps();
    for (const Pose& pose : _parts) {
        pose.Reset();
    }
    // Comes after the lookup of the controller, without which there is no counter to read.
    RememberSequence();
}

void AuthoredToolVisual::OnDisable() {
    _cashFlowDrive = 0.0f;
    // If nothing was ever cached there are no lamps to restore, and the search is not started just
    // to switch off.
    if (_cached) {
        UpdateBankLamps();
    }
}

void AuthoredToolVisual::OnDestroy() {
    if (_singularityVfx) {
        _singularityVfx->Dispose();
        _singularityVfx.reset();
    }
}

void AuthoredToolVisual::LateUpdate() {
    ToolController* tools = _tools.Get();
    // Without window focus the animation holds its pose, since neither the clock nor the pulse age
    // advances.
    if (tools != nullptr && PresentationSettings::WindowHasFocus()) {
        Animate(engine::Time::deltaTime(), tools->VisualTriggerHeld());
    }
}

void AuthoredToolVisual::Animate(float dt, bool triggerHeld) {
    // Runs ahead of the pause and time checks, so the grenade's visibility stays right even while
    // the motion is frozen.
    RefreshAvailability();
    ToolController* tools = _tools.Get();
    if (dt > 0.0f && tools != nullptr && !tools->VisualsPaused()) {
        AnimateState(dt, tools->MotionState(_item, _deployed, triggerHeld));
    }
}

void AuthoredToolVisual::RefreshAvailability() {
    EnsureCached();
    const ToolController* tools = _tools.Get();
    // The grenade leaves the hand while it is out; its deployed copy stays visible.
    const bool grenadeOut =
        _item == ItemId::VacuumGrenade && !_deployed && tools != nullptr && tools->Grenade().GrenadeDeployed();
    // Writes the enabled flag of every renderer on each call, so a flag changed elsewhere on this
    // model does not last.
    for (engine::Renderer* renderer : _allRenderers) {
        renderer->SetEnabled(!grenadeOut);
    }
}

void AuthoredToolVisual::AnimateState(float dt, const ToolMotionState& state) {
    if (dt <= 0.0f) {
        return;
    }
    CacheParts();
    _clock += dt;
    // Any rise of the counter restarts the kick once, even if it rose by several. A counter that
    // drops starts no kick and becomes the new reference.
    _pulseAge = state.Sequence > _lastSequence ? 0.0f : _pulseAge + dt;
    _lastSequence = state.Sequence;
    // Moves linearly at 4 per second, so the drive takes 0.25 s between idle and full.
    _drive = engine::Mathf::MoveTowards(_drive, state.Operating ? 1.0f : 0.0f, 4.0f * dt);
    const bool cashFlow = _item == ItemId::Cyclone && state.Deployed && state.CashFlow;
    _cashFlowDrive = engine::Mathf::MoveTowards(_cashFlowDrive, cashFlow ? 1.0f : 0.0f, 5.0f * dt);
    // In degrees: full drive gives 720 per second, or 12 per frame at 60 fps, and full cash flow
    // raises that 2.5 times to 1800. Adding it up step by step keeps the angle continuous when the
    // speed changes.
    _spin += _drive * dt * 720.0f * (1.0f + 1.5f * _cashFlowDrive);
    // An item's animation writes only some channels, and some only under a condition. Without this
    // reset a channel skipped this frame would keep last frame's value.
    for (const Pose& pose : _parts) {
        pose.Reset();
    }
    const Frame frame{state, _clock, _pulseAge, _drive, _spin, std::sin(22.0f * _clock), dt};
    const float glow = AnimateItem(frame);
    // A base level of 0.08 keeps a faint glow at zero intensity; an intensity of 1 gives 2.08. The
    // item's own factor then multiplies it.
    const engine::Color energy = engine::Color{0.025f, 0.6f, 0.72f, 1.0f} * (2.0f * state.Intensity + 0.08f);
    SetEmission(_energy, energy * glow);
}

void AuthoredToolVisual::PulseBankScale() {
    const Pose* handle = Bound(Part::Handling);
    if (handle == nullptr) {
        return;
    }
    // Swings between 0 and 1, 2.5 times a second.
    const float a = engine::Mathf::Clamp01(0.5f + 0.5f * std::sin(5.0f * Pi * _clock));
    const float f = engine::Mathf::Clamp01(_cashFlowDrive);
    // At full cash flow the width runs from 1.06 down to 0.96 while the height runs from 0.92 up
    // to 1.12, so the handle narrows as it grows taller. At a level of 0 both factors are 1 and
    // the handle keeps its rest pose.
    const float widen = 1.0f + (1.06f - 0.1f * a - 1.0f) * f;
    const float stretch = 1.0f + (0.92f + 0.2f * a - 1.0f) * f;
    handle->Transform->SetLocalScale(handle->Scale * engine::Vector3{widen, stretch, widen});
    // The handle scales about its own origin; lifting it by what the stretch takes off keeps its lowest point put.
    const engine::Vector3 lift = handle->Scale * engine::Vector3{0.0f, (1.0f - stretch) * _bankBaseY, 0.0f};
    // The lift is worked out along the handle's own axes, so the rest rotation turns it into the
    // parent's frame before it is added.
    handle->Transform->SetLocalPosition(handle->Position + handle->Rotation * lift);
}

void AuthoredToolVisual::UpdateBankLamps() {
    if (_item != ItemId::Cyclone) {
        return;
    }
    // Two full swings a second, between 0 and 1. The base level then runs from 0.65 to 1 and the
    // emission from 0.5 to 2.
    const float q = 0.5f + 0.5f * std::sin(4.0f * Pi * _clock);
    const float f = engine::Mathf::Clamp01(_cashFlowDrive);
    const float g = 0.65f + 0.35f * q;
    const float e = 0.5f + 1.5f * q;
    for (const StatusLamp& lamp : _bankLamps) {
        if (lamp.Renderer == nullptr) {
            continue;
        }
        // The cash-flow level is the blend: 0 shows the lamp's authored colour, 1 the pulsing one.
        // The base colour keeps its authored alpha, while the emission blends its alpha too.
        const engine::Color base = TowardKeepingAlpha(lamp.BaseColor, engine::Color{g, 0.58f * g, 0.08f * g, 1.0f}, f);
        const engine::Color emission = engine::Color::Lerp(lamp.Emission, engine::Color{e, 0.58f * e, 0.08f * e, e}, f);
        // Reads the renderer's current block before changing it, so other properties set on it
        // survive the write back. `_block` is scratch storage shared with `SetEmission` and
        // carries nothing from one renderer to the next.
        lamp.Renderer->GetPropertyBlock(_block);
        _block.SetColor("_BaseColor", base);
        // Set under both names so that a shader reading either one shows the same colour.
        _block.SetColor("_Color", base);
        _block.SetColor("_EmissionColor", emission);
        lamp.Renderer->SetPropertyBlock(_block);
    }
}

// Overrides the emission per renderer and leaves the shared material alone, so other objects using
// that material keep their look.
void AuthoredToolVisual::SetEmission(const std::vector<engine::Renderer*>& renderers, const engine::Color& emission) {
    for (engine::Renderer* renderer : renderers) {
        renderer->GetPropertyBlock(_block);
        _block.SetColor("_EmissionColor", emission);
        renderer->SetPropertyBlock(_block);
    }
}

// Builds the effect on the first animated frame that needs it and keeps it until `OnDestroy`.
// Without an anchor part nothing is created, and callers have to check the pointer.
void AuthoredToolVisual::EnsureSingularity() {
    if (_singularityVfx) {
        return;
    }
    if (const Pose* anchor = Bound(Part::Singularity)) {
        _singularityVfx = std::make_unique<SingularityVfx>(anchor->Transform->GetGameObject());
    }
}

} // namespace velmora
