#include "screens/hud/HudScreenState.h"

#include "screens/hud/IProficiencyScreens.h"
#include "screens/menu/SettingsPanel.h"

#include "input/GameInput.h"
#include "input/touch/MobileControls.h"
#include "presentation/PresentationSettings.h"
#include "run/RunServices.h"
#include "vault/IVaultCurseEnding.h"

#include "engine/core/Cursor.h"
#include "engine/core/Time.h"

namespace velmora {

bool HudScreenState::EndingOwnsView() const {
    return _ending != nullptr && _ending->OwnsView();
}

bool HudScreenState::BlocksSimulation() const {
    return EndingOwnsView() || _flags.inventoryOpen || _flags.elevatorOpen || _flags.elevatorMoving || _flags.paused ||
           _flags.completionOpen || !PresentationSettings::SimulationHasFocus() || RunServices::SteamOverlayOpen();
}

bool HudScreenState::BlocksGameplay() const {
    return _flags.upgradeTreeOpen || BlocksSimulation();
}

bool HudScreenState::CanLookDuringLift() const {
    return _flags.elevatorMoving && !_flags.paused && !_flags.inventoryOpen && !_flags.upgradeTreeOpen &&
           !_flags.elevatorOpen;
}

bool HudScreenState::CursorScreenOpen() const {
    return _flags.inventoryOpen || _flags.upgradeTreeOpen || _flags.elevatorOpen || _flags.paused ||
           _flags.completionOpen;
}

bool HudScreenState::OpenProficiency(bool hasRunState) {
    if (!hasRunState || _screens == nullptr || _flags.upgradeTreeOpen || (BlocksSimulation() && !_flags.paused)) {
        return false;
    }
    _flags.paused = false;
    _flags.optionsOpen = false;
    _flags.upgradeTreeOpen = true;
    _screens->ResetAndFit(true);
    _flags.proficiencyStatsOpen = false;
    engine::Time::setTimeScale(1.0f);
    FreeCursor();
    return true;
}

void HudScreenState::CloseProficiency() {
    const bool wasOpen = _flags.upgradeTreeOpen;
    _flags.upgradeTreeOpen = false;
    _flags.proficiencyStatsOpen = false;
    if (!wasOpen) {
        return;
    }
    engine::Time::setTimeScale(_flags.paused ? 0.0f : 1.0f);
    if (!_flags.paused && !_flags.completionOpen) {
        LockCursor();
    }
}

bool HudScreenState::OpenLocker(bool hasRunStateAndTools) {
    if (!hasRunStateAndTools || _screens == nullptr || _flags.upgradeTreeOpen || _flags.inventoryOpen ||
        (BlocksSimulation() && !_flags.paused)) {
        return false;
    }
    _flags.paused = false;
    _flags.optionsOpen = false;
    _flags.inventoryOpen = true;
    engine::Time::setTimeScale(0.0f);
    FreeCursor();
    return true;
}

void HudScreenState::CloseLocker() {
    if (!_flags.inventoryOpen) {
        return;
    }
    if (_screens != nullptr) {
        _screens->DropDrag();
    }
    _flags.inventoryOpen = false;
    engine::Time::setTimeScale(1.0f);
    if (!_flags.paused && !_flags.upgradeTreeOpen && !_flags.completionOpen) {
        LockCursor();
    }
}

void HudScreenState::PauseForOutsideOverlay() {
    if (EndingOwnsView() || skillTreeOnly || _flags.paused) {
        return;
    }
    CloseLocker();
    CloseProficiency();
    _flags.elevatorOpen = false;
    _flags.paused = true;
    engine::Time::setTimeScale(0.0f);
    FreeCursor();
}

void HudScreenState::Resume() {
    PresentationSettings::Flush();
    _flags.paused = false;
    _flags.optionsOpen = false;
    engine::Time::setTimeScale(1.0f);
    LockCursor();
}

void HudScreenState::SetSessionMenu(bool pause, bool skills, bool hasRunState) {
    const bool anyOpen = _flags.inventoryOpen || _flags.upgradeTreeOpen || _flags.elevatorOpen || _flags.paused ||
                         _flags.completionOpen || _flags.optionsOpen;
    if (!pause && !skills && !anyOpen) {
        return;
    }
    CloseLocker();
    CloseProficiency();
    Resume();
    if (pause) {
        PauseForOutsideOverlay();
    } else if (skills) {
        _flags.paused = true;
        if (!OpenProficiency(hasRunState)) {
            _flags.paused = false;
        }
    }
}

void HudScreenState::BackChain(bool pausePressed) {
    if (_flags.leaveConfirmation) {
        _flags.leaveConfirmation = false;
    } else if (_flags.proficiencyStatsOpen) {
        _flags.proficiencyStatsOpen = false;
        if (_screens != nullptr) {
            _screens->FocusTree();
        }
    } else if (_flags.inventoryOpen) {
        CloseLocker();
    } else if (_flags.finalBuildTreeOpen) {
        _flags.finalBuildTreeOpen = false;
    } else if (_flags.completionOpen) {
        if (!EndingOwnsView()) {
            _flags.completionOpen = false;
            LockCursor();
        }
    } else if (_flags.upgradeTreeOpen) {
        CloseProficiency();
    } else if (_flags.elevatorOpen) {
        _flags.elevatorOpen = false;
        LockCursor();
    } else if (_flags.paused && _flags.optionsOpen) {
        if (!SettingsPanel::HandleBack()) {
            SettingsPanel::Flush();
            _flags.optionsOpen = false;
        }
    } else if (_flags.paused) {
        _flags.paused = false;
        engine::Time::setTimeScale(1.0f);
        LockCursor();
    } else if (pausePressed) {
        _flags.paused = true;
        engine::Time::setTimeScale(0.0f);
        FreeCursor();
    }
}

void HudScreenState::ToggleFinalBuild() {
    _flags.proficiencyStatsOpen = false;
    if (_screens == nullptr) {
        return;
    }
    _flags.finalBuildTreeOpen = !_flags.finalBuildTreeOpen;
    if (_flags.finalBuildTreeOpen) {
        _screens->ResetAndFit(true);
    }
}

void HudScreenState::OpenResults() {
    CloseLocker();
    CloseProficiency();
    _flags.proficiencyStatsOpen = false;
    _flags.finalBuildTreeOpen = false;
    _flags.completionOpen = true;
    FreeCursor();
}

void HudScreenState::LockCursor() {
    // The touch layer keeps the pointer free: on the desktop's phone mode it is the finger, and a lock would warp
    // it to the window's centre at every frame.
    if (MobileControls::Active()) {
        return;
    }
    if (engine::Cursor::LockState() != engine::CursorLockMode::Locked) {
        engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    }
    if (engine::Cursor::Visible()) {
        engine::Cursor::SetVisible(false);
    }
}

void HudScreenState::FreeCursor() {
    if (engine::Cursor::LockState() != engine::CursorLockMode::None) {
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
    }
    const bool visible = !GameInput::UsesController();
    if (engine::Cursor::Visible() != visible) {
        engine::Cursor::SetVisible(visible);
    }
}

void HudScreenState::SyncCursor() const {
    if (CursorScreenOpen()) {
        FreeCursor();
    } else {
        LockCursor();
    }
}

} // namespace velmora
