/*
 * Connects the HUD's requests to whatever backs the level: a gameplay session when one is bound,
 * otherwise the save manager and the ending. Saving, leaving and keeping playing go through small
 * helpers that make this choice, so the menu actions need not know which is present. The remaining
 * methods record what stations, shop displays and pickups report, such as the prompt, the offer,
 * the toast and the denial times, and the drawing code reads that state in its passes. Stations
 * and offers are kept as plain pointers.
 */
#include "screens/hud/VelmoraHUD.h"

#include "screens/hud/IGameplayHudSession.h"
#include "screens/hud/IProficiencyScreens.h"

#include "presentation/GameNavigation.h"
#include "presentation/audio/GameAudio.h"
#include "run/DepositStation.h"
#include "run/GameProgressManager.h"
#include "run/SaveManager.h"
#include "tools/player/FirstPersonController.h"
#include "vault/ICargoElevator.h"
#include "vault/ISalvageAutomation.h"
#include "vault/IShopDisplayOffer.h"
#include "vault/IVaultCurseEnding.h"
#include "vault/WorkshopFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace velmora {

std::optional<std::string> VelmoraHUD::HudSaveStatus() const {
    if (_session != nullptr) {
        return _session->StatusMessage();
    }
    if (_saveManager != nullptr) {
        return _saveManager->StatusMessage();
    }
    return std::nullopt;
}

int VelmoraHUD::HudSaveSlot() const {
    if (_session != nullptr) {
        return _session->SaveSlot();
    }
    if (_saveManager != nullptr) {
        return _saveManager->Slot();
    }
    return GameNavigation::SelectedSaveSlot();
}

// With neither a session nor a save manager this reports failure, so callers treat a HUD that
// cannot save like a failed save.
bool VelmoraHUD::SaveHudProgress() {
    if (_session != nullptr) {
        return _session->Save();
    }
    return _saveManager != nullptr && _saveManager->Save();
}

bool VelmoraHUD::SaveHudContinuation() {
    if (_session != nullptr) {
        return _session->ContinueCompletedRun();
    }
    return _saveManager != nullptr && _saveManager->ContinueCompletedRun();
}

// With a session the run is converted first and `ready` runs before this returns. Without one the
// callback is handed to the ending, which decides when to run it, so callers must not assume it
// has run on a true result.
bool VelmoraHUD::ContinueHudRun(std::function<void()> ready) {
    if (_session != nullptr) {
        if (!_session->ContinueCompletedRun()) {
            return false;
        }
        ready();
        return true;
    }
    IVaultCurseEnding* ending = _screens.Ending();
    return ending != nullptr && ending->BeginContinuation(std::move(ready));
}

// A completed run is stored as a continuation even when `save` is false, and a failure there stops
// the leaving. For an unfinished run `save` decides whether progress is written at all.
bool VelmoraHUD::PrepareHudToLeave(bool save) {
    if (_progress != nullptr && _progress->IsComplete()) {
        if (!SaveHudContinuation()) {
            return false;
        }
    } else if (save && !SaveHudProgress()) {
        return false;
    }
    if (_session != nullptr) {
        _session->PrepareToLeave();
    } else if (_saveManager != nullptr) {
        // The result is dropped on purpose: failing to store the lifetime coins does not hold the
        // player in the level.
        static_cast<void>(_saveManager->SaveLifetimeCoins());
    }
    return true;
}

void VelmoraHUD::Leave(bool save) {
    const bool quitting = _screens.State().quitToDesktop;
    // Checked before anything is saved or prepared, so a missing menu leaves the run untouched.
    // Quitting needs no menu scene and skips the test.
    if (!quitting && !engine::SceneManager::HasScene(std::string(GameNavigation::MenuScene))) {
        ShowNotification("Main menu scene is missing from this build.", 4.0f);
        return;
    }
    if (!PrepareHudToLeave(save)) {
        ShowNotification("Save failed. Your session is still open; retry saving before leaving.", 5.0f);
        return;
    }
    if (quitting) {
        GameNavigation::Quit();
    } else {
        GameNavigation::MainMenu();
    }
}

void VelmoraHUD::KeepPlaying() {
    const std::string scene = GetGameObject().GetScene().Path();
    if (!engine::SceneManager::HasScene(scene)) {
        ShowNotification("This scene cannot be restarted.", 4.0f);
        return;
    }
    // The scene path is captured by value because the ending may call this after KeepPlaying has
    // returned. The time scale goes back to 1 before the load, so the new scene does not start
    // with the clock stopped.
    const bool accepted = ContinueHudRun([scene] {
        engine::Time::setTimeScale(1.0f);
        engine::SceneManager::LoadSceneAsync(scene);
    });
    if (accepted) {
        // Set only once the continuation is accepted; EndContinuationFreeze clears it if the
        // reload does not come.
        _screens.Edit().startingNewGame = true;
        return;
    }
    const std::optional<std::string> status = HudSaveStatus();
    ShowNotification(
        status && !status->empty() ? *status : "Could not start freeplay. Your completed run is still open.", 5.0f);
}

// Offered only from the bare pause screen: settings, the leave question, the results, a running
// load or an ending that owns the view rule it out. The body comes from SetPlayerBody or, failing
// that, from a component on the bound player.
bool VelmoraHUD::CanUnstuck() const {
    const auto& flags = _screens.State();
    if (!flags.paused || flags.optionsOpen || flags.leaveConfirmation || flags.completionOpen ||
        GameNavigation::IsLoading() || _screens.EndingOwnsView() || _progress == nullptr ||
        !_progress->CanUseUnstuck()) {
        return false;
    }
    const FirstPersonController* body = _body != nullptr ? _body
                                        : _player != nullptr
                                            ? _player->GetGameObject().GetComponent<FirstPersonController>()
                                            : nullptr;
    return body != nullptr && body->CanReturnToSpawn();
}

bool VelmoraHUD::TryUnstuck() {
    if (!CanUnstuck()) {
        return false;
    }
    if (_cargoElevator != nullptr && _screens.State().elevatorMoving) {
        _cargoElevator->CancelTravel();
    }
    // CanUnstuck has already found a body through this same choice, so neither pointer is tested
    // again.
    FirstPersonController* body =
        _body != nullptr ? _body : _player->GetGameObject().GetComponent<FirstPersonController>();
    if (!body->ReturnToSpawn()) {
        return false;
    }
    if (DepositStation* station = _progress->ActiveDeposit()) {
        station->CancelDeposit();
    }
    if (_salvageAutomation != nullptr) {
        _salvageAutomation->ResetTravelTracking();
    }
    // Recorded after the move has succeeded and before the save, so the written progress includes
    // it. A failed save does not undo the move; it only changes the toast.
    _progress->RecordUnstuck();
    const bool saved = SaveHudProgress();
    // An empty prompt, unlike none, clears the text and its key but leaves the shop preview in
    // place.
    SetInteractionPrompt(std::string(), std::nullopt);
    _screens.Resume();
    ShowNotification(saved ? "UNSTUCK · +60 seconds to your final time"
                           : "UNSTUCK · +60 seconds · Save failed; please retry saving",
                     5.0f);
    return true;
}

// The bag hint is queued at most once per HUD, and only while nothing has been deposited yet. A
// pickup the counter refuses does not reach that test.
void VelmoraHUD::ShowPickup(int amount) {
    if (!_pickups.Add(amount, Now())) {
        return;
    }
    if (!_bagFullHintShown && _progress != nullptr && _progress->IsCarryFull() &&
        _progress->TotalDepositedCoins() == 0) {
        _bagFullHintShown = true;
        std::optional<std::string> text = _session != nullptr ? _session->BagFullHint() : std::nullopt;
        _hints.Queue(QolHint(text && !text->empty() ? *text : "Deposit gold at a hopper", std::nullopt, 2.0f), Now());
    }
}

void VelmoraHUD::ShowToolUnavailable(ToolId tool) {
    const auto slot = std::find(ShortcutTools.begin(), ShortcutTools.end(), tool);
    if (slot != ShortcutTools.end()) {
        _shortcutDeniedUntil[static_cast<std::size_t>(slot - ShortcutTools.begin())] =
            Now() + RejectionFeedbackDuration;
    }
}

// Runs from 1 at the refusal down to 0: with 0.21 s of the 0.42 s left it gives 0.5. A slot that
// was never refused has an end time of 0 and gives 0. `slot` must be 0 to 3, as it is not checked.
float VelmoraHUD::DenialFlash(int slot, double now) const {
    const double until = _shortcutDeniedUntil[static_cast<std::size_t>(slot)];
    return std::clamp(static_cast<float>((until - now) / RejectionFeedbackDuration), 0.0f, 1.0f);
}

// No prompt and an empty prompt differ: both drop the lone key, but only no prompt also ends the
// shop preview.
void VelmoraHUD::SetInteractionPrompt(const std::optional<std::string>& prompt,
                                      const std::optional<std::string>& inputOnlyKey) {
    _interactionPrompt = prompt;
    if (prompt && !prompt->empty()) {
        _interactionPromptOnlyKey = inputOnlyKey;
    } else {
        _interactionPromptOnlyKey.reset();
    }
    if (!prompt) {
        _shopPreview = nullptr;
    }
}

void VelmoraHUD::SetShopPreview(IShopDisplayItem& item) {
    // An item that is not an offer casts to null, which clears the previous preview.
    _shopPreview = dynamic_cast<IShopDisplayOffer*>(&item);
}

bool VelmoraHUD::ShopOfferShows() const {
    return _shopPreview != nullptr && _shopPreview->IsAvailable();
}

// Refused while the tree is open or the simulation is blocked, so a purchase cannot go through
// behind a menu. Feedback follows only after TryPurchase succeeds.
bool VelmoraHUD::TryBuyTool(IShopDisplayItem& item) {
    auto* offer = dynamic_cast<IShopDisplayOffer*>(&item);
    if (_screens.State().upgradeTreeOpen || _screens.BlocksSimulation() || offer == nullptr) {
        return false;
    }
    if (!offer->TryPurchase()) {
        return false;
    }
    _interactionPrompt = std::string();
    if (_audio != nullptr) {
        _audio->PlayShopBuy();
    }
    if (auto* dressing = GetGameObject().GetComponent<WorkshopFeedback>()) {
        dressing->Celebrate(offer->CelebrationPoint());
    }
    ShowNotification(offer->Offer().DisplayName() +
                         (offer->IsPassive() ? " · Bonus active" : " · Equip with the mouse wheel"),
                     3.0f);
    return true;
}

// Replaces the toast on show at once; toasts do not queue.
void VelmoraHUD::ShowNotification(const std::string& text, float seconds) {
    _notification = text;
    _notificationUntil = Now() + seconds;
}

std::optional<std::string> VelmoraHUD::Notification() const {
    if (_notification.empty() || Now() >= _notificationUntil) {
        return std::nullopt;
    }
    return _notification;
}

void VelmoraHUD::SetActiveDeposit(DepositStation* station) {
    // Null is ignored, so the last station stays bound and DrawBag can go on reading its
    // countdown.
    if (station != nullptr) {
        _depositStation = station;
    }
}

// The pump condition must match the one in DrawAutomation, whose rows fill this height: with both
// rows shown it is 74 + 22 = 96, and the second row ends at 90.
float VelmoraHUD::MobileBagDockHeight() const {
    if (_progress == nullptr) {
        return 48.0f;
    }
    float height = _progress->BagPumpUnlocked() && _salvageAutomation != nullptr ? 74.0f : 48.0f;
    if (_progress->SpilledCoins() > 0) {
        height += 22.0f;
    }
    return height;
}

bool VelmoraHUD::MobileMenuContainsScreenPoint(engine::Vector2 point) const {
    const IProficiencyScreens* screens = _screens.Screens();
    return screens != nullptr && screens->TreeToolbarContains(point);
}

void VelmoraHUD::MobileTreeGesture(engine::Vector2 pixelPan, float zoomFactor) {
    if (IProficiencyScreens* screens = _screens.Screens()) {
        screens->TreeGesture(pixelPan, zoomFactor);
    }
}

} // namespace velmora
