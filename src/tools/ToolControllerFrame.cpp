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

#include "coins/CoinFieldManager.h"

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

bool IsScoopTool(ToolId id) {
    const ItemDefinition* item = ItemCatalog::Get(id);
    return item != nullptr && item->Pattern() == CollectorPattern::Scoop;
}

} // namespace

void ToolController::Update() {
    _coinTargetInRange = false;
    if (_tools.empty() || (_hud != nullptr && _hud->BlocksGameplay()) || !PresentationSettings::WindowHasFocus()) {
        StopVacuumSound();
        return;
    }
    if (_progress == nullptr) {
        return;
    }
    // The run state's equipped tool is authoritative: after a load or the locker the held tool follows it here.
    if (CurrentTool().id != _progress->EquippedTool()) {
        Select(_progress->EquippedTool());
    }
    HandleToolSelection();
    RefreshCoinTarget();
    if (ToolUseBlockedByDeposit()) {
        StopVacuumSound();
        return;
    }
    const ToolDefinition& tool = CurrentTool();
    const bool held = GameInput::Held("Primary");
    if (!held) {
        _progress->InterruptHandRhythm();
    }
    // The pressure vacuum fires only from its pressure trigger, which no frame raises yet.
    const bool wantsUse = tool.id != ToolId::Vacuum && tool.WantsUse(GameInput::Pressed("Primary"), held);
    if (_audio != nullptr) {
        _audio->SetSuctionRunning(tool.id, ItemCatalog::UsesSuction(tool.id) && wantsUse && !_progress->IsCarryFull());
    }
    if (!wantsUse || Now() < _nextUseTime) {
        return;
    }
    UseTool(tool);
}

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
    if (!IsUnlocked(id)) {
        RejectSelection(id);
        return;
    }
    if (index == _selectedIndex) {
        return;
    }
    if (!_progress->TryEquipTool(id)) {
        RejectSelection(id);
        return;
    }
    _selectedIndex = index;
    MenuAudio::Equip();
    ShowHeldTool();
}

void ToolController::RejectSelection(ToolId id) {
    MenuAudio::Error();
    if (_hud != nullptr) {
        _hud->ShowToolUnavailable(id);
    }
}

void ToolController::UseTool(const ToolDefinition& tool) {
    // The other patterns are the special tools, which fire through their own dispatch.
    if (ToolUseBlockedByDeposit() || !IsScoopTool(tool.id) || _progress->IsCarryFull()) {
        return;
    }
    const ToolDefinition effective = _progress->ApplyToolSkills(tool);
    RecordToolAction(effective.id);
    const float now = Now();
    // The cooldown starts before any coin moves and holds even when nothing is collected.
    _nextUseTime = now + std::max(effective.interval, MinimumUseInterval);
    if (_coinField == nullptr) {
        return;
    }
    if (_coinField->UsesGranularPile()) {
        CollectActiveGranularFromRay(Aim(), effective, now);
    } else if (effective.id == ToolId::Hands && effective.strength == 1) {
        UseHands(Aim(), effective);
    } else {
        UseSurfaceBatch(Aim(), effective);
    }
}

} // namespace velmora
