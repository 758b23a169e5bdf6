/*
 * Sets the mine level up in a single pass and answers the session's calls for saving, leaving and
 * shutting down. The pass goes from the field to the save store, the HUD, the player, the restored
 * position and the coin flights, so later stages can take objects that earlier ones prepared.
 * `_ready` turns true only at its end, and the focus, quit and destroy handlers do nothing without
 * it. Save requests go to the store and report false while none is configured.
 */
#include "mine/MineLevelController.h"

#include "mine/MineBenchmark.h"
#include "mine/MineCart.h"
#include "mine/MineCoinField.h"
#include "mine/MineCoinFlights.h"
#include "mine/MineCoinRenderer.h"
#include "mine/MineSaveStore.h"

#include "screens/hud/ProficiencyScreens.h"
#include "screens/hud/VelmoraHUD.h"

#include "tools/player/FirstPersonController.h"

#include "input/GameInput.h"
#include "run/GameProgressManager.h"
#include "run/LevelDefinition.h"
#include "run/ToolSkills.h"

#include "progression/ItemCatalog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace velmora {

namespace {

// Searches by id, so the order of the table does not matter; a table without a hands row yields a
// default-constructed definition.
ToolDefinition BaseHands() {
    for (const ToolDefinition& tool : ItemCatalog::CreateToolTuning()) {
        if (tool.id == ToolId::Hands) {
            return tool;
        }
    }
    return ToolDefinition{};
}

} // namespace

// The feedback buffer is reused by each pickup, so its room is reserved once here.
MineLevelController::MineLevelController() : _baseHands(BaseHands()) {
    _feedback.reserve(MineCoinField::MostFeedback);
}

MineLevelController::~MineLevelController() = default;

void MineLevelController::Configure(GameProgressManager* state, MineCoinField* coins, MineCoinRenderer* renderer,
                                    MineSaveStore* store, FirstPersonController* actor, engine::Camera* camera,
                                    std::vector<MineCart*> mineCarts, std::shared_ptr<engine::Material> material) {
    _progress = state;
    _field = coins;
    _coinRenderer = renderer;
    _saves = store;
    _player = actor;
    _view = camera;
    _carts = std::move(mineCarts);
    _flightMaterial = std::move(material);
}

// Skills are applied to the untouched base row on each call, so bonuses never compound and a newly
// gained skill counts at once.
ToolDefinition MineLevelController::HandTuning() const {
    return _progress != nullptr ? _progress->Tools().ApplyToolSkills(_baseHands) : _baseHands;
}

// A failed set-up is logged and leaves `_ready` false, which keeps `Update` from running frames on
// half-wired objects.
void MineLevelController::Start() {
    try {
        SetUp();
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
}

void MineLevelController::SetUp() {
    const LevelDefinition* level = _progress != nullptr ? _progress->Level() : nullptr;
    // Checked before anything is initialised, so a wrong scene set-up leaves the field and the
    // save store untouched.
    if (level == nullptr || level->id != MineSaveStore::LevelId || !level->prototype) {
        throw std::logic_error("The Mine blockout requires its own unranked level definition.");
    }
    if (_field == nullptr || _saves == nullptr || _player == nullptr || _view == nullptr) {
        throw std::logic_error("The Mine level driver requires its field, save store, player and camera.");
    }
    GameInput::Ensure();
    _field->Initialize();
    engine::Transform& body = _player->GetTransform();
    const MineBenchmark* benchmark = GetGameObject().GetComponent<MineBenchmark>();
    // The store receives the field after its initialisation, and the player's transform. A
    // benchmark component on the same object may supply a save override; without one the store
    // gets none.
    _saves->Initialize(_progress, _field, &body, _carts,
                       benchmark != nullptr ? benchmark->SaveOverride() : std::nullopt);

    _hud = GetGameObject().GetComponent<VelmoraHUD>();
    if (_hud == nullptr) {
        _hud = &GetGameObject().AddComponent<VelmoraHUD>();
    }
    _hud->InitializeSession(_progress, &body, this);
    ProficiencyScreens::AttachTo(*_hud, _progress, nullptr);
    _player->Initialize(_view->GetTransform(), _hud, nullptr, nullptr);
    _player->SetEnabled(true);

    // The character controller is switched off while the transform is written, so the body is
    // placed directly rather than moved by the controller. A player without a controller is simply
    // placed.
    if (_saves->HasRestoredPosition()) {
        auto* controller = _player->GetGameObject().GetComponent<engine::CharacterController>();
        if (controller != nullptr) {
            controller->SetEnabled(false);
        }
        body.SetPosition(_saves->RestoredPosition());
        body.SetRotation(engine::Quat::AngleAxis(_saves->RestoredYaw(), engine::Vec3::Up));
        if (controller != nullptr) {
            controller->SetEnabled(true);
        }
    }

    // As a child of the view, the intake follows the camera, so the end point of the flights turns
    // with the player's gaze.
    engine::GameObject& intake = _view->GetGameObject().CreateChild("Mine collector intake");
    intake.GetTransform().SetLocalPosition(IntakeOffset);
    _flights = &GetGameObject().AddComponent<MineCoinFlights>();
    // Must follow the field's initialisation, during which the renderer gets its meshes; earlier,
    // `NearMesh` would still be null.
    _flights->Initialize(&intake.GetTransform(), _view, _flightMaterial,
                         _coinRenderer != nullptr ? _coinRenderer->NearMesh() : nullptr);

    _ready = true;
    _hud->SetSessionMenu(false, false);
    // Unscaled time keeps the autosave clock running while the game's time scale is zero.
    _nextSave = engine::Time::unscaledTime() + AutosaveSeconds;
}

void MineLevelController::SetMenu(bool pause, bool skills) {
    if (_hud != nullptr) {
        _hud->SetSessionMenu(pause, skills);
    }
}

std::optional<std::string> MineLevelController::StatusMessage() const {
    return _saves != nullptr ? _saves->StatusMessage() : std::nullopt;
}

int MineLevelController::SaveSlot() const {
    return _saves != nullptr ? _saves->Slot() : 1;
}

// With 60 coins carried and all multipliers at 1 the rate is 6, giving 10 seconds. The floor of 1
// on the rate prevents a division by zero.
float MineLevelController::DepositSecondsRemaining() const {
    return _progress != nullptr ? static_cast<float>(_progress->CarriedCoins()) / std::max(1.0f, DepositRate()) : 0.0f;
}

// Needs a non-null `_progress`; `DepositSecondsRemaining` tests for it first, and `Deposit` runs
// only after a successful set-up.
float MineLevelController::DepositRate() const {
    return BaseDepositRate * _progress->ItemDepositMultiplier() * _progress->DepositSpeedMultiplier() *
           _progress->DepositInfrastructureMultiplier() * _progress->InfrastructureThroughputMultiplier();
}

bool MineLevelController::Save() {
    return _saves != nullptr && _saves->Save();
}

bool MineLevelController::StartNewGame() {
    return _saves != nullptr && _saves->StartNewGame();
}

bool MineLevelController::ContinueCompletedRun() {
    return _saves != nullptr && _saves->ContinueCompletedRun();
}

// The flag goes up before the wait, so the autosave and the focus and quit handlers start nothing
// new once the pending save has been waited for.
void MineLevelController::PrepareToLeave() {
    _leaving = true;
    if (_saves != nullptr) {
        _saves->WaitForPendingSave();
    }
}

// Acts on losing focus only. The save comes before the pause, and `_saves` and `_hud` need no null
// test because `_ready` implies both.
void MineLevelController::OnApplicationFocus(bool focused) {
    if (focused || !_ready || _leaving) {
        return;
    }
    if (_saves->CanSave()) {
        _saves->Save();
    }
    _hud->PauseSessionForExternalUI();
}

void MineLevelController::OnApplicationQuit() {
    if (!_ready || _leaving) {
        return;
    }
    if (_saves->CanSave()) {
        _saves->Save();
    } else {
        // When no new save can be made, a write already under way still gets the time to finish
        // before the process ends.
        _saves->WaitForPendingSave();
    }
}

// The time scale is global, so a paused session would otherwise leave it changed for whatever runs
// next.
void MineLevelController::OnDestroy() {
    if (_ready) {
        engine::Time::setTimeScale(1.0f);
    }
}

} // namespace velmora
