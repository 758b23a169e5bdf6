#pragma once

#include "tools/EquipmentReadout.h"
#include "tools/visuals/IAuthoredToolArt.h"

#include "progression/ItemId.h"

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Renderer;
class Transform;
} // namespace engine

namespace velmora {

class SingularityVfx;
class ToolController;

/// Animates one authored tool model, held in the view or deployed in the world, from its tool's motion state: the
/// model's parts named "ANIM_..." are moved, its glowing materials ("HeatMetal", "Energy", "FTStatus") tinted, and
/// its "SOCKET_Intake" node names the point flying coins enter. Parts are found once by name; each animated frame
/// puts every part back to its rest pose and poses it again, so the animation is a pure function of the state, a
/// few smoothed values and the time. A missing part makes its motion do nothing. Local axes: x right, y up, z
/// forward; metres, degrees and seconds. Main thread only, after all per-frame updates.
class AuthoredToolVisual : public engine::Component, public IAuthoredToolArt {
public:
    /// A part's local pose at rest.
    struct Pose {
        engine::Transform* Transform = nullptr;
        engine::Vector3 Position{0.0f};
        engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Vector3 Scale{1.0f};

        /// Puts the part back to its rest pose.
        void Reset() const;
    };

    /// A status lamp of the pocket bank with the colours its material had when it was found.
    struct StatusLamp {
        engine::Renderer* Renderer = nullptr;
        engine::Color BaseColor;
        engine::Color Emission;
    };

    AuthoredToolVisual();
    ~AuthoredToolVisual() override;

    /// Which tool the model is.
    ItemId Item() const { return _item; }
    /// The "SOCKET_Intake" node (the last one in the model), or null; finds the parts first when needed.
    engine::GameObject* Intake() const override;
    /// The number of "ANIM_" parts found.
    int MovingPartCount() const;

    /// Binds the tool controller the motion state comes from and marks the model as a deployed copy (true) or the
    /// held tool (false); finds the parts.
    void SetContext(ToolController* tools, bool deployed);
    /// Scene authoring: the model's tool; finds the parts.
    void Configure(ItemId id);

    /// Moves every node below `root` that draws or is named "ANIM_..." or "SOCKET_..." under the first
    /// "ANIM_Handling" node, keeping world poses, so that moving the handle moves the whole tool. Nodes inside the
    /// handle and the handle's ancestors stay; nothing happens without a handle.
    static void RepairHandlingHierarchy(engine::GameObject& root);

    /// One frame of `dt` seconds: the renderers' availability, then, with a bound controller that does not pause
    /// the visuals and dt above 0, the motion state's animation.
    void Animate(float dt, bool triggerHeld);
    /// Enables every renderer of the model, except that the held vacuum grenade hides while a grenade is out.
    void RefreshAvailability();
    /// Advances the smoothed values by `dt` seconds and poses the model for `state`; nothing when dt <= 0.
    void AnimateState(float dt, const ToolMotionState& state);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    /// The parts the animations move, bound once by their node names ("ANIM_" + the name).
    enum class Part : int {
        Handling,
        MagnetFan,
        VacuumFan,
        Bellows,
        PressureNeedle,
        PressureNeedleRear,
        ReliefValve,
        ChargeNeedle,
        BankRotor,
        WinchReel,
        WinchHook,
        Orbit0,
        Orbit1,
        Orbit2,
        RakeHead,
        RailCarriage,
        DrillAuger,
        DrillFan,
        HeatNeedle,
        GrenadeRotor,
        GrenadePin,
        Barrel,
        Pump,
        PostL,
        PostR,
        ThumperPiston,
        ThumperSpring,
        PrismCore,
        PrismRails,
        Dish,
        Singularity,
        Count,
    };

    /// What one animated frame reads: the motion state and the values derived from it and the clock.
    struct Frame {
        const ToolMotionState& state;
        float clock;
        float pulseAge;
        float drive;
        float spin;
        /// The working jitter, sin(22 c).
        float jitter;
        /// The frame's time step, seconds.
        float dt;
    };

    void CacheParts();
    /// Finds the parts from the const reads the held display makes.
    void EnsureCached() const;
    /// Remembers the current use counter, so that the last use does not play again.
    void RememberSequence();
    /// After binding or configuring a model that is already switched on: its lamps and use counter as on switching
    /// on.
    void SettleIfSwitchedOn();
    /// Poses the parts of this model's item for `frame` (AuthoredToolAnimations.cpp); returns the energy glow
    /// factor.
    float AnimateItem(const Frame& frame);
    /// From the part's rest pose: turns it by `degrees` about `axis` of its own frame, moves it by `offset` in its
    /// parent's axes, or scales it by `factors`; nothing when the model lacks the part.
    void Rotate(Part part, const engine::Vector3& axis, float degrees);
    void Shift(Part part, const engine::Vector3& offset);
    void Scale(Part part, const engine::Vector3& factors);
    void UpdateBankLamps();
    void PulseBankScale();
    /// Sets "_EmissionColor" on each of `renderers` through the one reused property block, keeping their other
    /// per-renderer values.
    void SetEmission(const std::vector<engine::Renderer*>& renderers, const engine::Color& emission);
    void EnsureSingularity();
    const Pose* Bound(Part part) const;

    ItemId _item = ItemId::Hands;
    engine::Weak<ToolController> _tools;
    bool _deployed = false;
    bool _cached = false;
    std::vector<engine::Renderer*> _heat;
    std::vector<engine::Renderer*> _energy;
    std::vector<engine::Renderer*> _allRenderers;
    engine::MaterialPropertyBlock _block;
    float _clock = 0.0f;
    float _drive = 0.0f;
    float _spin = 0.0f;
    float _cashFlowDrive = 0.0f;
    float _bankBaseY = 0.0f;
    float _pulseAge = 100.0f;
    std::vector<StatusLamp> _bankLamps;
    int _lastSequence = 0;
    std::unique_ptr<SingularityVfx> _singularityVfx;
    std::vector<Pose> _parts;
    /// Index into `_parts` of each bound part, -1 when the model lacks it.
    std::array<int, static_cast<std::size_t>(Part::Count)> _bound{};
    engine::GameObject* _intake = nullptr;
};

} // namespace velmora
