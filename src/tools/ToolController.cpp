/*
 * Wires the tool controller to its services, ends or resets what the tools are doing, and answers
 * whether a tool may be used. Initialize has to come first: it fills the one context through which
 * the tool kinds reach camera, pile, run state and sound. Each restore of the run then leads to
 * ResetEquipmentActions, which builds on CancelContinuousEquipment, the shared step that disabling
 * and unsticking also use. Two kinds of cooldown live side by side: one time shared by the held
 * tool and its techniques, and a map of ready times per special tool.
 */
#include "tools/ToolController.h"

#include "tools/IPlayerHud.h"
#include "tools/player/FirstPersonController.h"
#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/ProficiencyParticles.h"

#include "presentation/audio/GameAudio.h"
#include "presentation/audio/MenuAudio.h"
#include "progression/ItemCatalog.h"
#include "run/DepositStation.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {

ToolController::ToolController() : _tools(ItemCatalog::CreateToolTuning()) {}

void ToolController::Initialize(engine::Camera* playerCamera, CoinFieldManager* coinField,
                                GameProgressManager* progress, GameAudio* audio, IPlayerHud* hud) {
    // The kinds see the camera, the pile and the run state as the controller does, already during the reset below.
    _context.camera = playerCamera;
    _context.coinField = coinField;
    // The old subscription goes before the new run state is bound, so a second call, even with a
    // null run, stops following the earlier one.
    _runRestored.Reset();
    _context.run = progress;
    if (_context.run != nullptr) {
        _runRestored = _context.run->RunRestored().Subscribe([this] { ResetEquipmentActions(); });
    }
    // The subscription reports only later restores, so the starting state needs this direct call.
    ResetEquipmentActions();
    _context.audio = audio;
    _context.hud = hud;
    _context.casts = &_worldRay;
    _context.coins = CoinTransfer(progress, audio, hud);
    const auto hands =
        std::find_if(_tools.begin(), _tools.end(), [](const ToolDefinition& row) { return row.id == ToolId::Hands; });
    // The index is set directly, not through Select, so holding the hands at the start needs no
    // unlock and makes no sound. A table without hands falls back to row 0.
    _selectedIndex = hands == _tools.end() ? 0 : static_cast<std::size_t>(hands - _tools.begin());
    BindDisplay();
    // The effect emitters are made now, so the first volley or excavation does not build them mid-frame.
    _pickupEffects.MasteryParticles().WarmUp();
}

void ToolController::ResetEquipmentActions() {
    // After a load every cooldown starts again from the load time, and nothing a tool was doing survives.
    CancelContinuousEquipment();
    // Ready treats an absent entry as ready, so emptying the map frees the special tools at once.
    _specialReady.clear();
    _techniques.ResetTechniqueCooldowns();
    _thumper.ClearRicochetProjectiles();
    _visualActions.clear();
    ClearWorldToolEffects();
    const float now = Now();
    _nextUseTime = now;
    _drill.ResetDrill();
    _equipmentMessageUntil = 0.0f;
    _lastDistinctTool = ToolId::Hands;
    _vacuum.ResetSuction();
    _rakes.RestartStride();
    _effects.HideBeams();
    _bank.ResetBank(now);
    _grenade.ResetTrap(now);
}

// Update calls this on each blocked frame, so whatever is added here must bear being repeated.
void ToolController::CancelContinuousEquipment() {
    _techniques.CancelProficiencyGestures();
    _visualTriggerHeld = false;
    _vacuum.SetPressureTriggerHeld(false);
    _winch.ReleaseTether();
    _bank.CancelBankHandling();
    _storms.CancelReworkGestures();
}

ToolDefinition ToolController::GetEffectiveTool(ToolId id) const {
    const auto row =
        std::find_if(_tools.begin(), _tools.end(), [id](const ToolDefinition& tool) { return tool.id == id; });
    if (row == _tools.end()) {
        return ToolDefinition{};
    }
    return _context.run != nullptr ? _context.run->Tools().ApplyToolSkills(*row) : *row;
}

bool ToolController::ToolUseBlockedByDeposit() const {
    if (_context.run == nullptr) {
        return false;
    }
    const DepositStation* station = _context.run->ActiveDeposit();
    return (station != nullptr && station->BlocksToolUse()) || _bank.PocketDepositBlocksTools();
}

// A deployed station makes the Cyclone count as locked, so cycling skips it and Select refuses it.
bool ToolController::IsUnlocked(ToolId id) const {
    return _context.run != nullptr && _context.run->IsToolUnlocked(id) &&
           !(id == ToolId::Cyclone && _context.run->StationDeployed());
}

void ToolController::CancelForUnstuck() {
    StopVacuumSound();
    // A return to the spawn point does not hand the gloves a fresh send.
    const float ghostReady = _ghostHands.ReadyAt();
    CancelContinuousEquipment();
    _ghostHands.SetReadyAt(ghostReady);
    // Strikes still waiting for the body's landing report must end too, or the move to the spawn
    // point could set them off.
    _thumper.CancelThumperImpact();
    _techniques.CancelJackhammerImpact();
}

// The limit itself counts as ready: a cooldown of 1.5 s started at 10.0 is over at exactly 11.5.
bool ToolController::Ready(ToolId id) const {
    const auto ready = _specialReady.find(id);
    return ready == _specialReady.end() || Now() >= ready->second;
}

// Overwrites a running cooldown, so a shorter one can also bring the ready time forward.
void ToolController::StartCooldown(ToolId id, float seconds) {
    _specialReady[id] = Now() + seconds;
}

void ToolController::SetEquipmentMessage(std::string message) {
    _equipmentMessage = std::move(message);
    _equipmentMessageUntil = Now() + 2.0f;
}

void ToolController::DestroyEquipmentObject(engine::GameObject* object) {
    if (object != nullptr) {
        engine::Object::Destroy(*object);
    }
}

void ToolController::DestroyLine(engine::Weak<engine::LineRenderer>& line) {
    if (line) {
        DestroyEquipmentObject(&line->GetGameObject());
    }
    // Reset even when the object is already gone, so the handle ends up empty either way.
    line.Reset();
}

void ToolController::RecordToolAction(ToolId id) {
    ++_visualActions[id];
    if (_context.audio != nullptr) {
        _context.audio->PlayToolAction(id);
    }
}

void ToolController::StopVacuumSound() {
    if (_context.audio != nullptr) {
        _context.audio->SetVacuumRunning(false);
    }
}

void ToolController::OnDisable() {
    StopVacuumSound();
    CancelContinuousEquipment();
}

void ToolController::OnDestroy() {
    _ghostHands.ClearGhostHands();
    _vacuum.ClearSpillVisuals();
    // The callback captures this controller, so it must not outlive it.
    _runRestored.Reset();
    DestroyDistinctVisuals();
    _grenade.ClearTrapVisual();
}

// Only the sound stops here; Update tests the window focus itself and cancels the held actions.
void ToolController::OnApplicationFocus(bool focused) {
    if (!focused) {
        StopVacuumSound();
    }
}

float ToolController::Now() const {
    return _context.Now();
}

engine::Ray ToolController::Aim() const {
    return _context.Aim();
}

void ToolController::BindDisplay() {
    _display = GetGameObject().GetComponentInChildren<HeldToolDisplay>(true);
    if (_display != nullptr) {
        _display->UseResourceMeshes();
        ShowHeldTool();
    }
}

// CurrentTool indexes the table without a bounds check, hence the test for an empty one.
void ToolController::ShowHeldTool() {
    if (_display != nullptr && !_tools.empty()) {
        _display->Show(CurrentTool().id);
    }
}

} // namespace velmora
