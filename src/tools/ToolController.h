#pragma once

#include "tools/EquipmentReadout.h"
#include "tools/HeightfieldPickups.h"
#include "tools/IToolMotionImpacts.h"
#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolCollection.h"
#include "tools/ToolEffects.h"
#include "tools/ToolFlights.h"
#include "tools/ToolReadoutState.h"
#include "tools/kinds/BlunderbussAndDrill.h"
#include "tools/kinds/GhostHands.h"
#include "tools/kinds/PickupEffects.h"
#include "tools/kinds/PocketBank.h"
#include "tools/kinds/PressureVacuum.h"
#include "tools/kinds/RakeAndTinyMagnet.h"
#include "tools/kinds/StormTransmitter.h"
#include "tools/kinds/ThumperAndPrism.h"
#include "tools/kinds/ToolContext.h"
#include "tools/kinds/ToolTechniques.h"
#include "tools/kinds/VacuumGrenade.h"
#include "tools/kinds/Winch.h"

#include "progression/ToolDefinition.h"
#include "progression/ToolId.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Ray.h"

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class FirstPersonController;
class GameAudio;
class GameProgressManager;
class HeldToolDisplay;
class IPlayerHud;
struct ToolReadoutState;

/// Everything the player does with tools, on the player's object beside the body: the table of seventeen tool rows,
/// which one is held and its selection by shortcut or cycling, and the firing of the held tool under the shared
/// cooldown, each frame after the input snapshot. Coins move only through the coin transfer's bag reservations and the
/// coin field's extractions. Tool timing reads the game clock once per frame. Main thread only.
class ToolController : public engine::Component, public IToolMotionImpacts {
public:
    /// Shortest cooldown of a scoop, seconds.
    static constexpr float MinimumUseInterval = 0.02f;

    ToolController();

    /// Wiring, once after creation, by the scene's composition root: binds the run state (following its restores)
    /// and the services, and holds the hands. Any service may be null; without a run state no tool fires.
    void Initialize(engine::Camera* playerCamera, CoinFieldManager* coinField, GameProgressManager* progress,
                    GameAudio* audio, IPlayerHud* hud);

    /// Equips the first row with that id when the run allows it (the error sound and the display's flash when it
    /// refuses); an id missing from the table does nothing.
    void Select(ToolId id);
    /// The held row, without skills.
    const ToolDefinition& CurrentTool() const { return _tools[_selectedIndex]; }
    /// The first row with that id after the run's skills (the plain row without a run state, an all-zero row when
    /// the table has none).
    ToolDefinition GetEffectiveTool(ToolId id) const;
    /// The table in use, in slot order.
    std::span<const ToolDefinition> ToolTuning() const { return _tools; }
    /// True while the run's active deposit station runs a manually started deposit, or the bag is being pumped into
    /// the pocket bank without the working-deposit skill.
    bool ToolUseBlockedByDeposit() const;
    /// A run state is bound, the tool is unlocked in it, and it is not the pocket bank while that is placed.
    bool IsUnlocked(ToolId id) const;
    /// Before the body goes back to its spawn point: ends what the held tool is doing.
    void CancelForUnstuck();

    /// The road of a scoop or a special tool's use from the coin stock into the bag.
    ToolCollection& Collection() { return _collection; }

    /// The held-tool display found under the camera at initialisation, or null.
    HeldToolDisplay* Display() const { return _display; }
    /// The cosmetic flights of a use, their intakes and the loose and burst coins a use picks up.
    ToolFlights& Flights() { return _flights; }
    const ToolFlights& Flights() const { return _flights; }

    /// The older heightfield branch: the hands and the scoop tools on a heightfield pile.
    HeightfieldPickups& Heightfield() { return _heightfield; }

    // ---- Readouts (ToolControllerReadout.cpp) ----

    /// The heads-up display's line for the held tool.
    EquipmentReadout Readout() const;
    /// The technique line of the hands, shovel or magnet, when the run has the technique.
    bool TryProficiencyReadout(ToolId id, EquipmentReadout& readout) const;
    /// The aim (within the held tool's reach) rests on a coin; refreshed each frame.
    bool CoinTargetInRange() const { return _coinTargetInRange; }
    /// What the authored model of `item` animates from.
    ToolMotionState MotionState(ItemId item, bool deployed, bool triggerHeld) const;
    /// The held tool's trigger as the tool models see it: "Primary" held this frame while the tools may act.
    bool VisualTriggerHeld() const { return _visualTriggerHeld; }
    /// The heads-up display blocks the simulation, so the tool models freeze.
    bool VisualsPaused() const;

    // ---- Special tools: dispatch and aimed patterns (ToolControllerSpecial.cpp) ----

    /// One use of a special tool with an effective row: the unlock, deposit, bag and per-tool cooldown gates, then
    /// the route by its pattern. Returns the coins put into the bag by this use (0 for the patterns that act later).
    int UseSpecialTool(const ToolDefinition& tool);
    /// A use of a special tool beside the held one (the grenade, thrown whatever is held): the held tool's cooldown
    /// stays as it was.
    int UseSpecialToolAside(const ToolDefinition& tool);
    /// The frame's "Primary" edges for the tools that read the trigger themselves; true when the held tool is one.
    bool HandleDistinctInput(bool pressed, bool held, bool released);
    /// The aimed surface point within `reach` metres, 0.12 m off it; false without a hit (or, with `horizontal`, on
    /// a surface steeper than a floor), `point` then the aim's point at the reach.
    bool TrySurfacePoint(float reach, engine::Vector3& point, bool horizontal);
    /// The special tool's own cooldown has passed (or never started).
    bool Ready(ToolId id) const;
    /// The special tool's own cooldown runs `seconds` from now.
    void StartCooldown(ToolId id, float seconds);
    /// A short message that replaces the equipment readout for 2 s.
    void SetEquipmentMessage(std::string message);

    /// Destroys the effect lines, the cable and hook, and every storm and transmitter effect.
    void ClearWorldToolEffects();

    /// The beams, effect lines, shock ring, bursts and muzzle every tool shares.
    ToolEffects& Effects() { return _effects; }

    // ---- The tool kinds (kinds/) ----

    /// The right-button techniques of the hands, shovel and magnet; the body's leap reports reach the jackhammer.
    ToolTechniques& Techniques() { return _techniques; }
    const ToolTechniques& Techniques() const { return _techniques; }
    void ResolveJackhammerImpact(const engine::Vector3& point, float now, float drop) override {
        _techniques.ResolveJackhammerImpact(point, now, drop);
    }
    void CancelJackhammerImpact() override { _techniques.CancelJackhammerImpact(); }
    /// What a pickup sets off: the pocket collection, the heavy strike, the lightning volleys and their labels.
    velmora::PickupEffects& PickupEffects() { return _pickupEffects; }
    const velmora::PickupEffects& PickupEffects() const { return _pickupEffects; }

    /// The ghost hands sent while "Primary" is held.
    GhostHands& Ghosts() { return _ghostHands; }
    const GhostHands& Ghosts() const { return _ghostHands; }
    /// The tesla stormfork and the gold transmitter.
    StormTransmitter& Storms() { return _storms; }
    const StormTransmitter& Storms() const { return _storms; }
    /// The pressure vacuum.
    PressureVacuum& Vacuum() { return _vacuum; }
    const PressureVacuum& Vacuum() const { return _vacuum; }
    /// The vacuum grenade.
    VacuumGrenade& Grenade() { return _grenade; }
    const VacuumGrenade& Grenade() const { return _grenade; }
    /// The seismic thumper and the ricochet prism; the body's slam reports reach the thumper.
    ThumperAndPrism& ThumperPrism() { return _thumper; }
    const ThumperAndPrism& ThumperPrism() const { return _thumper; }
    void ResolveThumperImpact(float drop) override { _thumper.ResolveThumperImpact(drop); }
    void CancelThumperImpact() override { _thumper.CancelThumperImpact(); }
    /// The pocket bank.
    velmora::PocketBank& Bank() { return _bank; }
    const velmora::PocketBank& Bank() const { return _bank; }
    /// The gold winch.
    velmora::Winch& Winch() { return _winch; }
    /// The blunderbuss and the drillvac.
    BlunderbussAndDrill& Drill() { return _drill; }
    const BlunderbussAndDrill& Drill() const { return _drill; }
    /// Game time before which the held tool does not fire, seconds: the cooldown the techniques share with it.
    float NextUseTime() const { return _nextUseTime; }
    void SetNextUseTime(float time) { _nextUseTime = time; }
    /// Counts a use of tool `id` for its model's animation and plays its action sound.
    void RecordToolAction(ToolId id);
    /// Silences the vacuum's running sound.
    void StopVacuumSound();
    /// Destroys `object` at the end of the frame; nothing for null.
    static void DestroyEquipmentObject(engine::GameObject* object);
    /// Destroys the line's object and forgets it.
    static void DestroyLine(engine::Weak<engine::LineRenderer>& line);

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    /// The self-running tools' step: spilled gold, then the equipment tick; nothing while the simulation is paused.
    void TickSimulation(float dt, bool allowInput);
    /// Ends every held action without touching cooldowns.
    void CancelContinuousEquipment();

    // Dispatch and aimed patterns.
    bool TryUseDistinctPattern(const ToolDefinition& tool, const engine::Ray& aim, int& amount);
    void TickEquipment(float dt, bool allowInput);

    // The world effects' frame and clean-up across the kinds.
    void TickWorldToolEffects(float dt);
    void DestroyDistinctVisuals();

    void ResetEquipmentActions();
    void HandleToolSelection();
    void SelectIndex(std::size_t index);
    void RejectSelection(ToolId id);
    void UseTool(const ToolDefinition& tool);
    float Now() const;
    engine::Ray Aim() const;
    void RefreshCoinTarget();
    ToolReadoutState ReadoutState() const;
    /// Refills `state` with everything but the effective rows, keeping the room its lists have grown.
    void FillReadoutState(ToolReadoutState& state) const;
    /// Finds the held-tool display among the player's nodes, loads its resource models and shows the held row.
    void BindDisplay();
    /// Shows the held row on the display, when there is one.
    void ShowHeldTool();

    std::vector<ToolDefinition> _tools;
    /// The table's rows without their names and the state the motion states are built from: refilled in place on
    /// every call, so the tool models' frames allocate nothing once warm.
    mutable std::vector<ToolDefinition> _motionRows;
    mutable ToolReadoutState _motionReadout;
    std::size_t _selectedIndex = 0;
    /// Game time before which the held tool does not fire, seconds.
    float _nextUseTime = 0.0f;

    engine::Subscription _runRestored;
    /// The services the controller and its tool kinds use (camera, pile, run state, sounds, display), bound in
    /// `Initialize`.
    ToolContext _context{*this};

    PlayerWorldRaycast _worldRay;
    ToolEffects _effects{_context};
    ToolFlights _flights{_context};
    ToolCollection _collection{_context};
    HeightfieldPickups _heightfield{_context};
    HeldToolDisplay* _display = nullptr;
    bool _coinTargetInRange = false;
    /// Refreshed with the coin target each frame, for the const readouts: the bank can be packed, and a coin the
    /// two-handed grip could take lies under the aim.
    bool _bankPackable = false;
    bool _twoHandedTargetAimed = false;

    /// Ready times of the special tools, game seconds.
    std::map<ToolId, float> _specialReady;
    /// Uses recorded per tool, the models' animation sequence.
    std::map<ToolId, int> _visualActions;
    bool _visualTriggerHeld = false;
    std::string _equipmentMessage;
    float _equipmentMessageUntil = 0.0f;

    // Dispatch and aimed patterns.
    ToolId _lastDistinctTool = ToolId::Hands;

    // The tool kinds, each with its own state, all reaching the world through the context.
    velmora::GhostHands _ghostHands{_context};
    StormTransmitter _storms{_context};
    PressureVacuum _vacuum{_context};
    VacuumGrenade _grenade{_context};
    ThumperAndPrism _thumper{_context};
    velmora::PocketBank _bank{_context};
    velmora::Winch _winch{_context};
    RakeAndTinyMagnet _rakes{_context};
    BlunderbussAndDrill _drill{_context};
    ToolTechniques _techniques{_context};
    velmora::PickupEffects _pickupEffects{_context};
};

} // namespace velmora
