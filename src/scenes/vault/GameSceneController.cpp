#include "scenes/vault/GameSceneController.h"

#include "scenes/PlayerComposition.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/coins/CosmeticCoinPool.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "online/SteamService.h"
#include "online/achievements/GameAchievementTracker.h"
#include "presentation/GameNavigation.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/SaveManager.h"

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>

namespace velmora {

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
    PrepareCoinField();
    PrepareAudioAndPools();
    PlacePlayerAboveCoins();
    ComposePlayer();
    _testing = EditorTestingLoadout();
    LoadSave();
    TrackAchievements();
    ResumeCompletedRun();
    FollowRun();
    ApplyTestingLoadout();
    ShowTestModeNotice();
}

void GameSceneController::PrepareCoinField() {
    CoinFieldManager* field = _references.coinField;
    if (!Check(field, "coin field")) {
        return;
    }
    if (GranularCoinPile* pile = _references.pile) {
        pile->SetWorldCasts(std::make_unique<PlayerWorldRaycast>());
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
    const PlayerParts parts = PlayerComposition::Compose(
        GetGameObject().GetScene(), _references.spawnPoint, _references.spawnYawDegrees,
        PlayerServices{_references.coinField, _references.progress, _references.audio, nullptr});
    _player = parts.object;
    _tools = parts.tools;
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
        engine::Log::Warning("Could not prepare the next vault. Your completed run is still open; please retry "
                             "Keep Playing.");
    }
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
    if (_testing && _references.progress != nullptr) {
        _references.progress->SetTestingLoadout(true);
    }
}

void GameSceneController::ShowTestModeNotice() {
    if (_testing) {
        engine::Log::Info("TEST MODE · 1,000 Proficiencies points [Q] · Separate test save enabled");
    }
}

void GameSceneController::RefreshDepositMachineSpawns() {}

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
