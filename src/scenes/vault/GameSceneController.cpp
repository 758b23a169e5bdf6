#include "scenes/vault/GameSceneController.h"

#include "scenes/PlayerComposition.h"

#include "screens/hud/ProficiencyScreens.h"
#include "screens/hud/VelmoraHUD.h"

#include "vault/BuriedDiscovery.h"
#include "vault/CargoElevator.h"
#include "vault/DepositMachine.h"
#include "vault/FinalCoinSequence.h"
#include "vault/InfrastructureFeatureVisual.h"
#include "vault/InfrastructureTerminal.h"
#include "vault/PassiveWallChutes.h"
#include "vault/SalvageAutomation.h"
#include "vault/ShopDisplayItem.h"
#include "vault/ShopTerminal.h"
#include "vault/UpgradeTerminal.h"
#include "vault/VaultCurseEnding.h"
#include "vault/WorkshopFeedback.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/coins/PhysicsCoinBurstPool.h"
#include "tools/coins/ThrowableObject.h"
#include "tools/visuals/models/AuthoredToolModels.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "online/SteamService.h"
#include "online/achievements/GameAchievementTracker.h"
#include "presentation/GameNavigation.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/SaveManager.h"
#include "run/VaultLayerLayout.h"

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <memory>
#include <string>

namespace velmora {

namespace {

/// A station's spawn root: its parent object when it has one, else its own.
engine::GameObject& SpawnRoot(DepositMachine& station) {
    engine::GameObject& object = station.GetGameObject();
    return object.Parent() != nullptr ? *object.Parent() : object;
}

} // namespace

void GameSceneController::Configure(const GameSceneReferences& references) {
    _references = references;
}

void GameSceneController::Awake() {
    Compose();
}

bool GameSceneController::Check(const void* reference, const char* name) const {
    if (reference != nullptr) {
        return true;
    }
    engine::Log::Error(std::string("The vault scene has no ") + name + "; its part of the composition is skipped.");
    VELMORA_ASSERT(false, "The vault scene provides every reference of its composition root");
    return false;
}

void GameSceneController::Compose() {
    if (_initialized) {
        return;
    }
    _initialized = true;
    SwitchOffShopBoards();
    FindDepositStations();
    PrepareCoinField();
    PrepareAudioAndPools();
    PlacePlayerAboveCoins();
    // The player is composed before the display is initialised, which needs his body: the body, the tools and the
    // interaction are wired as they are made.
    ComposePlayer();
    InitializeHud();
    InitializeMachinery();
    HandHudTheMachinery();
    InitializeGoldBars();
    _testing = EditorTestingLoadout();
    LoadSave();
    TrackAchievements();
    ResumeCompletedRun();
    BuildFinalCoinHatch();
    CreateAutomaticWallChutes();
    FollowRun();
    ApplyTestingLoadout();
    ShowTestModeNotice();
    DressWorkshop();
}

void GameSceneController::DressWorkshop() {
    if (_references.hud == nullptr) {
        return;
    }
    engine::GameObject& hudObject = _references.hud->GetGameObject();
    auto* dressing = hudObject.GetComponent<WorkshopFeedback>();
    if (dressing == nullptr) {
        dressing = &hudObject.AddComponent<WorkshopFeedback>();
    }
    dressing->Initialize(_camera != nullptr ? &_camera->GetTransform() : nullptr);
}

void GameSceneController::Notify(const std::string& text, float seconds) const {
    if (_references.hud != nullptr) {
        _references.hud->ShowNotification(text, seconds);
    } else {
        engine::Log::Info(text);
    }
}

void GameSceneController::SwitchOffShopBoards() {
    // Tools come from skills now: a run never shows the retired boards, switched-off ones included.
    for (ShopTerminal* board : engine::SceneManager::FindObjectsOfType<ShopTerminal>(true)) {
        board->GetGameObject().SetActive(false);
    }
    for (ShopDisplayItem* item : engine::SceneManager::FindObjectsOfType<ShopDisplayItem>(true)) {
        item->GetGameObject().SetActive(false);
    }
}

void GameSceneController::FindDepositStations() {
    _stations = engine::SceneManager::FindObjectsOfType<DepositMachine>(true);
    for (DepositMachine* station : _stations) {
        if (station->RequiredStationRank() > 0) {
            SpawnRoot(*station).SetActive(false);
        }
    }
}

void GameSceneController::PrepareCoinField() {
    CoinFieldManager* field = _references.coinField;
    if (!Check(field, "coin field")) {
        return;
    }
    if (GranularCoinPile* pile = _references.pile) {
        pile->SetWorldCasts(std::make_unique<PlayerWorldRaycast>());
        field->SetFinalCoinRelease(FinalCoinSequence::PileRelease());
        field->ConfigureGranular(*pile);
    }
    field->Initialize();
}

void GameSceneController::PrepareAudioAndPools() {
    if (Check(_references.audio, "game audio")) {
        _references.audio->Initialize();
    }
    if (Check(_references.flyingCoins, "flying-coin pool")) {
        _references.flyingCoins->Initialize();
    }
    // The granular pile shakes where burst coins would splash from a heightfield surface.
    if (Check(_references.burstCoins, "burst-coin pool")) {
        _references.burstCoins->Initialize(nullptr);
        _references.burstCoins->SetGranularPile(_references.pile);
    }
}

void GameSceneController::PlacePlayerAboveCoins() {
    CoinFieldManager* field = _references.coinField;
    if (field == nullptr) {
        return;
    }
    engine::Vector3& feet = _references.spawnPoint;
    int x = 0;
    int z = 0;
    if (!field->TryGetColumn(feet, x, z)) {
        return;
    }
    const engine::Transform& frame = field->GetTransform();
    engine::Vector3 local = frame.InverseTransformPoint(feet);
    engine::Vector3 normal;
    const float surface = field->SampleLocalSurface(local.x, local.z, normal);
    if (local.y < surface + SpawnClearance) {
        local.y = surface + SpawnClearance;
        feet = frame.TransformPoint(local);
    }
}

void GameSceneController::ComposePlayer() {
    const PlayerParts parts =
        PlayerComposition::Compose(GetGameObject().GetScene(), _references.spawnPoint, _references.spawnYawDegrees,
                                   PlayerServices{_references.coinField, _references.progress, _references.audio,
                                                  _references.hud, _references.flyingCoins});
    _player = parts.object;
    _tools = parts.tools;
    _camera = parts.camera;
    AuthoredToolModels::Equip(*parts.display, *parts.tools);
    // The vault's roof lies in darkness above the work lights.
    _camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    _camera->SetBackgroundColor(engine::Color{0.03f, 0.025f, 0.02f, 1.0f});
}

void GameSceneController::InitializeHud() {
    if (Check(_references.hud, "heads-up display")) {
        _references.hud->Initialize(_references.progress, _references.coinField, &_player->GetTransform(),
                                    _references.saves, _references.audio);
    }
}

void GameSceneController::HandHudTheMachinery() {
    if (VelmoraHUD* hud = _references.hud) {
        hud->SetTools(_tools);
        hud->SetUpgradeTerminal(_keptUpgradeTerminal);
        hud->SetDepositStation(_keptStation);
        hud->SetInfrastructureTerminal(_keptInfrastructureTerminal);
        hud->SetCargoElevator(_keptElevator);
        ProficiencyScreens::AttachTo(*hud, _references.progress, _tools);
    }
}

void GameSceneController::InitializeGoldBars() {
    for (ThrowableObject* bar : _references.goldBars) {
        if (Check(bar, "gold bar")) {
            bar->Initialize(_references.coinField, _references.progress, _references.burstCoins, _references.audio,
                            _references.hud);
        }
    }
}

void GameSceneController::InitializeMachinery() {
    // Every station found, switched off ones included: a ranked station switched on later by its skill must
    // already be wired to bank.
    engine::Transform* player = _player != nullptr ? &_player->GetTransform() : nullptr;
    engine::Transform* eye = _camera != nullptr ? &_camera->GetTransform() : nullptr;
    for (DepositMachine* station : _stations) {
        station->Initialize(_references.progress, player, _references.hud);
        station->SetFeedback(_references.flyingCoins, _references.audio, eye, _references.coinField);
        if (_keptStation == nullptr || station->RequiredStationRank() < _keptStation->RequiredStationRank()) {
            _keptStation = station;
        }
    }
    for (UpgradeTerminal* terminal : engine::SceneManager::FindObjectsOfType<UpgradeTerminal>()) {
        terminal->SetProgress(_references.progress);
        if (_keptUpgradeTerminal == nullptr) {
            _keptUpgradeTerminal = terminal;
        }
    }
    for (InfrastructureTerminal* terminal : engine::SceneManager::FindObjectsOfType<InfrastructureTerminal>()) {
        terminal->SetProgress(_references.progress);
        if (_keptInfrastructureTerminal == nullptr) {
            _keptInfrastructureTerminal = terminal;
        }
    }
    for (InfrastructureFeatureVisual* visual : engine::SceneManager::FindObjectsOfType<InfrastructureFeatureVisual>()) {
        visual->Initialize(_references.progress);
    }
    for (CargoElevator* elevator : engine::SceneManager::FindObjectsOfType<CargoElevator>()) {
        elevator->Initialize(_references.progress, player, _references.hud, _references.coinField);
        if (_keptElevator == nullptr) {
            _keptElevator = elevator;
        }
    }
    for (BuriedDiscovery* discovery : engine::SceneManager::FindObjectsOfType<BuriedDiscovery>()) {
        discovery->Initialize(_references.coinField, _references.progress);
    }
}

bool GameSceneController::EditorTestingLoadout() const {
    if (!engine::Application::IsEditor()) {
        return false;
    }
    if (GameNavigation::MenuRunActive()) {
        const auto level = GameNavigation::SelectedLevel();
        return level != nullptr && level == LevelCatalog::Vault() && GameNavigation::TestingSavesActive();
    }
    return _references.testingLoadout;
}

void GameSceneController::LoadSave() {
    if (!Check(_references.saves, "save manager") || !Check(_references.progress, "run state")) {
        return;
    }
    _references.saves->ConfigureTestingSave(_testing);
    _references.saves->Initialize(_references.coinField, _references.progress);
}

void GameSceneController::TrackAchievements() {
    if (_references.progress != nullptr) {
        GetGameObject().AddComponent<GameAchievementTracker>().Initialize(_references.progress);
    }
}

void GameSceneController::ResumeCompletedRun() {
    if (_references.progress == nullptr || _references.saves == nullptr || !_references.progress->IsComplete()) {
        return;
    }
    SubmitSpeedrun();
    if (!_references.saves->ResumeCompletedRun()) {
        Notify("Could not prepare the next vault. Your completed run is still open; please retry Keep Playing.",
               ResumeFailureSeconds);
    }
}

void GameSceneController::BuildFinalCoinHatch() {
    engine::GameObject& hatch = GetGameObject().CreateChild("Final coin vault hatch");
    _podium = &hatch.AddComponent<FinalCoinSequence>();
    _podium->Initialize(_references.progress, _references.coinField, _references.pile, _references.hud,
                        _references.audio, _player != nullptr ? &_player->GetTransform() : nullptr);
    // The curse ending refills a granular pile; a heightfield vault ends on the results alone.
    CoinFieldManager* field = _references.coinField;
    if (field != nullptr && field->UsesGranularPile() && _references.pile != nullptr) {
        hatch.AddComponent<VaultCurseEnding>().Initialize(_references.progress, _references.pile, _podium, _camera,
                                                          _player != nullptr ? &_player->GetTransform() : nullptr,
                                                          _references.hud, _references.saves, _references.audio);
    }
}

void GameSceneController::CreateAutomaticWallChutes() {
    // The chutes and the salvage devices drain the granular pile; a heightfield field has neither.
    CoinFieldManager* field = _references.coinField;
    if (field == nullptr || !field->UsesGranularPile() || _references.pile == nullptr) {
        return;
    }
    engine::GameObject& automation = GetGameObject().CreateChild("Automatic wall chutes");
    const std::vector<float> floors = VaultLayerLayout::CreateHeights();
    automation.AddComponent<PassiveWallChutes>().Initialize(
        _references.progress, _references.pile, field, _references.flyingCoins, _references.hud, floors,
        _references.audio, _camera != nullptr ? &_camera->GetTransform() : nullptr);
    automation.AddComponent<SalvageAutomation>().Initialize(
        _references.progress, _references.pile, field, _player != nullptr ? &_player->GetTransform() : nullptr,
        _references.hud, _references.flyingCoins, _references.audio);
}

void GameSceneController::FollowRun() {
    GameProgressManager* progress = _references.progress;
    if (progress == nullptr) {
        return;
    }
    _progressChanged = progress->ProgressChanged().Subscribe([this] { RefreshDepositMachineSpawns(); });
    RefreshDepositMachineSpawns();
    _gameCompleted = progress->GameCompleted().Subscribe([this] { SubmitSpeedrun(); });
}

void GameSceneController::ApplyTestingLoadout() {
    if (!_testing || _references.progress == nullptr) {
        return;
    }
    _references.progress->SetTestingLoadout(true);
    // The loadout grants the tools, so the one the run had equipped is taken up again.
    if (_tools != nullptr) {
        _tools->Select(_references.progress->EquippedTool());
    }
}

void GameSceneController::ShowTestModeNotice() {
    if (_testing) {
        Notify("TEST MODE · 1,000 Proficiencies points [Q] · Separate test save enabled", TestModeSeconds);
    }
}

void GameSceneController::RefreshDepositMachineSpawns() {
    GameProgressManager* progress = _references.progress;
    if (progress == nullptr) {
        return;
    }
    for (DepositMachine* station : _stations) {
        const int rank = station->RequiredStationRank();
        if (rank <= 0) {
            continue;
        }
        engine::GameObject& root = SpawnRoot(*station);
        const bool unlocked = progress->IsDepositStationUnlocked(rank);
        if (root.ActiveSelf() != unlocked) {
            root.SetActive(unlocked);
        }
    }
}

void GameSceneController::SubmitSpeedrun() {
    if (SteamService* steam = SteamService::Instance()) {
        steam->SubmitCompletedRun(_references.progress);
    }
}

void GameSceneController::OnDestroy() {
    _progressChanged.Reset();
    _gameCompleted.Reset();
}

} // namespace velmora
