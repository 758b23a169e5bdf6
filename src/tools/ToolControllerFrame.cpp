// The tool controller's frame: the gate, following the run's equipped tool, selection, and the held tool's use
// under the shared cooldown.
#include "tools/ToolController.h"

#include "tools/IPlayerHud.h"

#include "input/GameInput.h"
#include "presentation/PresentationSettings.h"
#include "presentation/audio/GameAudio.h"
#include "presentation/audio/MenuAudio.h"
#include "progression/ItemCatalog.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "coins/CoinFieldManager.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace velmora {

namespace {

/// The shortcut actions, tried in this order when several are pressed in one frame.
constexpr std::array<std::pair<std::string_view, ToolId>, 6> Shortcuts{{
    {"Tool1", ToolId::Hands},
    {"Tool2", ToolId::Shovel},
    {"Tool3", ToolId::Magnet},
    {"Tool4", ToolId::Cyclone},
    {"Tool5", ToolId::Vacuum},
    {"Tool6", ToolId::TinyMagnet},
}};

// An id the catalogue does not know is no scoop tool, so UseTool sends it down the special route.
bool IsScoopTool(ToolId id) {
    const ItemDefinition* item = ItemCatalog::Get(id);
    return item != nullptr && item->Pattern() == CollectorPattern::Scoop;
}

} // namespace

// The order matters: selection comes before aiming, and the simulation step before the deposit
// gate. After that each input handler may claim the frame, and only an unclaimed trigger reaches
// the shared cooldown and UseTool.
void ToolController::Update() {
    // Cleared before the early returns, so a blocked frame does not leave last frame's target
    // showing.
    _coinTargetInRange = false;
    _bankPackable = false;
    _twoHandedTargetAimed = false;
    const float dt = engine::Time::deltaTime();
    if (_tools.empty() || (_context.hud != nullptr && _context.hud->BlocksGameplay()) ||
        !PresentationSettings::WindowHasFocus()) {
        StopVacuumSound();
        CancelContinuousEquipment();
        // The self-running tools go on while only gameplay is blocked.
        TickSimulation(dt, false);
        return;
    }
    if (_context.run == nullptr) {
        return;
    }
    // The run state's equipped tool is authoritative: after a load or the locker the held tool follows it here.
    if (CurrentTool().id != _context.run->EquippedTool()) {
        Select(_context.run->EquippedTool());
    }
    HandleToolSelection();
    // Follows the selection so that the target is judged by the reach of the tool now held.
    RefreshCoinTarget();
    const bool pressed = GameInput::Pressed("Primary");
    const bool held = GameInput::Held("Primary");
    _visualTriggerHeld = held;
    // Stepped before the pressure is read for the sound below, so the sound matches this frame's
    // trigger.
    _vacuum.StepSuction(dt, held);
    if (_context.audio != nullptr) {
        _context.audio->SetVacuumPower(CurrentTool().id == ToolId::Vacuum ? _vacuum.SuctionPressure() : 0.5f);
    }
    // Runs ahead of the deposit gate, so spilled gold and working equipment go on while a deposit
    // blocks the trigger.
    TickSimulation(dt, true);
    if (ToolUseBlockedByDeposit()) {
        _techniques.InterruptCharges();
        _visualTriggerHeld = false;
        StopVacuumSound();
        // Ticked as if the trigger were released, so the ghost hands still get their step during a
        // deposit.
        _ghostHands.TickGhostHands(Now(), false);
        return;
    }
    _ghostHands.TickGhostHands(Now(), held);
    if (GameInput::Pressed("Grenade")) {
        // Thrown whatever tool is held, so it sits above the held tool's handlers and does not
        // wait for the shared cooldown.
        _grenade.TryThrowGrenade();
    }
    // A copy, so the rest of the frame works with one row even if a handler below changes the
    // selection.
    const ToolDefinition tool = CurrentTool();
    if (!held) {
        _context.run->Tools().InterruptHandRhythm();
    }
    // Tools that read the trigger themselves end the frame here and get neither the right-button
    // techniques nor the shared cooldown below.
    if (HandleDistinctInput(pressed, held, GameInput::Released("Primary"))) {
        return;
    }
    if (_techniques.HandleProficiencyInput(Now(), GameInput::Pressed("Secondary"), GameInput::Held("Secondary"),
                                           GameInput::Released("Secondary"))) {
        return;
    }
    const bool wantsUse = tool.id == ToolId::Vacuum ? _vacuum.PressureTriggerHeld() : tool.WantsUse(pressed, held);
    if (_context.audio != nullptr) {
        // Decided before the cooldown test, so the suction sound runs on between two uses instead
        // of stopping after each.
        const bool running = ItemCatalog::UsesSuction(tool.id) && wantsUse && !_context.run->IsCarryFull() &&
                             (tool.id != ToolId::DrillVac || !_drill.DrillOverheated());
        _context.audio->SetSuctionRunning(tool.id, running);
    }
    // With a use at 10.0 s and an interval of 0.25 s, a held trigger fires again in the first
    // frame at or after 10.25 s.
    if (!wantsUse || Now() < _nextUseTime) {
        return;
    }
    UseTool(tool);
}

// Also called while gameplay is blocked, so it checks for itself whether time is really passing; a
// zero step or time scale does nothing.
void ToolController::TickSimulation(float dt, bool allowInput) {
    if (_tools.empty() || dt <= 0.0f || _context.run == nullptr || engine::Time::timeScale() <= 0.0f ||
        !PresentationSettings::SimulationHasFocus() || VisualsPaused()) {
        return;
    }
    _vacuum.TickSpilledGold(dt);
    TickEquipment(dt, allowInput);
}

bool ToolController::VisualsPaused() const {
    return _context.hud != nullptr && _context.hud->BlocksSimulation();
}

// Shortcuts do not exclude each other: with several pressed in one frame each goes through Select,
// and the last one accepted stays in hand.
void ToolController::HandleToolSelection() {
    for (const auto& [action, id] : Shortcuts) {
        if (GameInput::Pressed(action)) {
            Select(id);
        }
    }
    const int step = GameInput::ToolCycle();
    if (step == 0) {
        return;
    }
    const auto length = static_cast<long>(_tools.size());
    for (long k = 1; k <= length; ++k) {
        // The remainder is taken twice because C++ keeps the sign. With 17 rows, index 0, step -2
        // and k = 10 the sum is -3, its remainder -3, and adding 17 gives row 14. The last k lands
        // on the held row again.
        const auto candidate = static_cast<std::size_t>(
            ((static_cast<long>(_selectedIndex) + length + step * k) % length + length) % length);
        if (IsUnlocked(_tools[candidate].id)) {
            SelectIndex(candidate);
            return;
        }
    }
}

void ToolController::Select(ToolId id) {
    const auto row =
        std::find_if(_tools.begin(), _tools.end(), [id](const ToolDefinition& tool) { return tool.id == id; });
    if (row != _tools.end()) {
        SelectIndex(static_cast<std::size_t>(row - _tools.begin()));
    }
}

void ToolController::SelectIndex(std::size_t index) {
    const ToolId id = _tools[index].id;
    // Tested before the comparison with the held index, so choosing a held tool that has become
    // locked is refused too. Passing it also proves that the run state is not null, which the
    // equip call below relies on.
    if (!IsUnlocked(id)) {
        RejectSelection(id);
        return;
    }
    if (index == _selectedIndex) {
        return;
    }
    if (id == ToolId::Cyclone && CurrentTool().id != ToolId::Cyclone) {
        // The pocket bank hands the player back this tool once it is placed.
        _bank.SetReturnTool(CurrentTool().id);
    }
    // Gestures end before the run is asked, so they are gone even when it refuses the tool.
    _techniques.CancelProficiencyGestures();
    if (!_context.run->TryEquipTool(id)) {
        RejectSelection(id);
        return;
    }
    // Moved only after the run has accepted the tool; otherwise Update would see the two differ
    // and select the run's tool again.
    _selectedIndex = index;
    MenuAudio::Equip();
    ShowHeldTool();
}

void ToolController::RejectSelection(ToolId id) {
    MenuAudio::Error();
    if (_context.hud != nullptr) {
        _context.hud->ShowToolUnavailable(id);
    }
}

void ToolController::UseTool(const ToolDefinition& tool) {
    if (ToolUseBlockedByDeposit()) {
        return;
    }
    if (!IsScoopTool(tool.id)) {
        // Special tools keep their own gates and cooldowns.
        UseSpecialTool(_context.run->Tools().ApplyToolSkills(tool));
        return;
    }
    // A full bag returns before the action is recorded and the cooldown set, so there is no
    // animation, sound or wait.
    if (_context.run->IsCarryFull()) {
        return;
    }
    const ToolDefinition effective = _context.run->Tools().ApplyToolSkills(tool);
    RecordToolAction(effective.id);
    // One reading serves both cooldown and hand rhythm. An interval of 0.005 s is raised to the
    // 0.02 s minimum, so a use at 10.0 allows the next at 10.02.
    const float now = Now();
    // The cooldown starts before any coin moves and holds even when nothing is collected.
    _nextUseTime = now + std::max(effective.interval, MinimumUseInterval);
    if (_context.coinField == nullptr) {
        return;
    }
    if (_context.coinField->UsesGranularPile()) {
        _collection.CollectActiveGranularFromRay(Aim(), effective, now);
    } else if (effective.id == ToolId::Hands && effective.strength == 1) {
        // Only hands of strength 1 come here; once skills raise the strength, they use the batch
        // path like the other scoop tools.
        _heightfield.UseHands(Aim(), effective);
    } else {
        _heightfield.UseSurfaceBatch(Aim(), effective);
    }
}

} // namespace velmora
