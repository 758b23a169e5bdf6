#include "screens/hud/VelmoraHUD.h"

#include "screens/hud/HudDrawing.h"
#include "screens/menu/SettingsPanel.h"

#include "presentation/GameNavigation.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "run/SaveManager.h"
#include "run/SaveSlots.h"
#include "vault/ICargoElevator.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"

namespace velmora {
namespace {

using engine::Rect;
using engine::gui::GUI;

Rect Centred(float canvasWidth, float canvasHeight, float width, float height) {
    return Rect{(canvasWidth - width) / 2.0f, (canvasHeight - height) / 2.0f, width, height};
}

bool PointerOver(const Rect& rect) {
    const engine::gui::Event* event = engine::gui::Event::Current();
    return event != nullptr && rect.Contains(event->MousePosition());
}

} // namespace

void VelmoraHUD::DrawPause() {
    const auto& flags = _screens.State();
    if (flags.leaveConfirmation) {
        DrawLeaveConfirmation();
    } else if (flags.optionsOpen) {
        DrawSettings();
    } else {
        DrawPauseMain(Centred(_uiWidth, _uiHeight, 460.0f, 486.0f));
    }
}

void VelmoraHUD::DrawPauseMain(const Rect& panel) {
    const float x = panel.x;
    const float y = panel.y;
    VaultTheme& theme = VaultUI::Theme();
    VaultUI::Panel(panel, true);
    VaultUI::Fill(Rect{x + 40.0f, y + 42.0f, 5.0f, 22.0f}, VaultUI::Gold, 1.0f);
    VaultUI::Fill(Rect{x + 50.0f, y + 42.0f, 5.0f, 22.0f}, VaultUI::Gold, 1.0f);
    LocalizedGUI::Label(Rect{x + 72.0f, y + 28.0f, 348.0f, 50.0f}, "Paused", VaultUI::Title());
    LocalizedGUI::Label(Rect{x + 40.0f, y + 78.0f, 380.0f, 28.0f}, SaveSlots::Label(HudSaveSlot()), VaultUI::Small());
    if (HudDrawing::Button(Rect{x + 40.0f, y + 112.0f, 380.0f, 50.0f}, "Resume", theme.CompactPrimary())) {
        _screens.Resume();
        return;
    }
    if (HudDrawing::Button(Rect{x + 40.0f, y + 174.0f, 380.0f, 50.0f}, "Settings", theme.Compact())) {
        _screens.Edit().optionsOpen = true;
        MenuNavigation::Open(SettingsPanel::PageScope);
    }
    VaultUI::Rule(x + 40.0f, y + 252.0f, 380.0f);
    if (HudDrawing::Button(Rect{x + 40.0f, y + 280.0f, 380.0f, 50.0f}, "Main menu", theme.Compact())) {
        _screens.Edit().leaveConfirmation = true;
        _screens.Edit().quitToDesktop = false;
        MenuNavigation::Open(LeaveScope);
    }
    if (HudDrawing::Button(Rect{x + 40.0f, y + 342.0f, 380.0f, 50.0f}, "Quit Game", theme.Compact())) {
        _screens.Edit().leaveConfirmation = true;
        _screens.Edit().quitToDesktop = true;
        MenuNavigation::Open(LeaveScope);
    }
    VaultUI::Rule(x + 40.0f, y + panel.height - 76.0f, 380.0f);

    const Rect save{x + 270.0f, y + 426.0f, 150.0f, 36.0f};
    const engine::Color disk = PointerOver(save) ? VaultUI::Cream : VaultUI::Gold;
    const float dx = x + 40.0f;
    const float dy = y + 434.0f;
    VaultUI::Fill(Rect{dx, dy, 18.0f, 20.0f}, disk, 2.0f);
    VaultUI::Fill(Rect{dx + 4.0f, dy, 10.0f, 7.0f}, VaultUI::Raised);
    VaultUI::Fill(Rect{dx + 3.0f, dy + 11.0f, 12.0f, 9.0f}, VaultUI::Raised, 1.0f);
    VaultUI::Fill(Rect{dx + 10.0f, dy + 1.0f, 2.0f, 4.0f}, disk);
    VaultUI::Fill(Rect{dx + 5.0f, dy + 14.0f, 8.0f, 1.0f}, disk);
    const bool feedback = _pauseSaveStatus && Now() < _pauseSaveStatusUntil;
    LocalizedGUI::Label(Rect{x + 68.0f, y + 426.0f, 190.0f, 36.0f},
                        feedback ? *_pauseSaveStatus : std::string("Save your progress"), VaultUI::Small());
    const auto showSaveFeedback = [this](bool saved) {
        _pauseSaveStatus = saved ? "Progress saved" : "Save failed · Please retry";
        _pauseSaveStatusUntil = Now() + 3.0;
    };
    if (HudDrawing::Button(save, "Save game", theme.Compact())) {
        // The vault's save is written by the save manager's worker so the frame does not wait for the disk; its
        // feedback follows when the worker has reported.
        if (_session != nullptr || _saveManager == nullptr) {
            showSaveFeedback(SaveHudProgress());
        } else if (!_saveManager->QueueSave()) {
            showSaveFeedback(false);
        }
    }
    if (_session == nullptr && _saveManager != nullptr) {
        if (const std::optional<bool> saved = _saveManager->TakeQueuedSaveOutcome()) {
            showSaveFeedback(*saved);
        }
    }
    if (HudDrawing::Button(Rect{_uiWidth - 308.0f, _uiHeight - 72.0f, 280.0f, 44.0f}, "Unstuck (+60s penalty)",
                           theme.Compact(), CanUnstuck())) {
        TryUnstuck();
    }
}

void VelmoraHUD::DrawLeaveConfirmation() {
    const Rect panel = Centred(_uiWidth, _uiHeight, 620.0f, 248.0f);
    const float x = panel.x;
    const float y = panel.y;
    VaultTheme& theme = VaultUI::Theme();
    const bool quitting = _screens.State().quitToDesktop;
    VaultUI::Panel(panel, true);
    LocalizedGUI::Label(Rect{x + 28.0f, y + 24.0f, 564.0f, 44.0f}, quitting ? "Quit game?" : "Return to the main menu?",
                        VaultUI::Heading());
    const bool enabled = !GameNavigation::IsLoading();
    if (HudDrawing::Button(Rect{x + 28.0f, y + 92.0f, 564.0f, 48.0f},
                           quitting ? "Save and quit" : "Save and return to menu", theme.CompactPrimary(), enabled)) {
        Leave(true);
    } else if (HudDrawing::Button(Rect{x + 28.0f, y + 160.0f, 220.0f, 48.0f}, "Cancel  [Esc]", theme.Compact(),
                                  enabled)) {
        _screens.Edit().leaveConfirmation = false;
    } else if (HudDrawing::Button(Rect{x + 268.0f, y + 160.0f, 324.0f, 48.0f}, "Leave without saving", theme.Compact(),
                                  enabled)) {
        Leave(false);
    }
}

void VelmoraHUD::DrawSettings() {
    const Rect panel = Centred(_uiWidth, _uiHeight, SettingsPanel::Width, SettingsPanel::Height());
    if (SettingsPanel::Draw(panel, _audio, nullptr)) {
        _screens.Edit().optionsOpen = false;
    }
}

void VelmoraHUD::DrawLift() {
    const int layers = _cargoElevator != nullptr ? _cargoElevator->LayerCount() : 0;
    const float width = 430.0f;
    const float height = 148.0f + 54.0f * static_cast<float>(layers);
    const Rect panel = Centred(_uiWidth, _uiHeight, width, height);
    VaultUI::Panel(panel, false);
    LocalizedGUI::Label(Rect{panel.x + 20.0f, panel.y + 22.0f, width - 40.0f, 44.0f}, "Ruroz cargo lift",
                        *_notificationStyle);
    for (int row = 0; row < layers; ++row) {
        const int layer = layers - 1 - row;
        std::string label = _cargoElevator->GetLayerName(layer);
        const bool current = layer == _cargoElevator->CurrentFloor();
        const bool authorized = _cargoElevator->IsAuthorized(layer);
        const bool accessible = _cargoElevator->IsLayerAccessible(layer);
        if (current) {
            label += " · You are here";
        } else if (!authorized) {
            label += " · Not authorized";
        } else if (!accessible) {
            label += " · Excavate landing";
        }
        const Rect rect{panel.x + 40.0f, panel.y + 72.0f + 54.0f * static_cast<float>(row), width - 80.0f, 48.0f};
        if (HudDrawing::Button(rect, label, VaultUI::Button(), authorized && accessible && !current)) {
            _screens.Edit().elevatorOpen = false;
            HudScreenState::LockCursor();
            _cargoElevator->TravelTo(layer);
            return;
        }
    }
    if (HudDrawing::Button(Rect{panel.x + 115.0f, panel.y + height - 54.0f, 200.0f, 40.0f}, "Close  [Esc]",
                           VaultUI::Theme().Compact())) {
        _screens.Edit().elevatorOpen = false;
        HudScreenState::LockCursor();
    }
}

} // namespace velmora
