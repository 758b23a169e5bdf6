#include "online/support/OnlineTest.h"

#include "presentation/GameNavigation.h"
#include "presentation/PresentationServices.h"

#include "run/BankingProfiles.h"
#include "run/LevelCatalog.h"
#include "run/LifetimeCoinStats.h"
#include "run/RunServices.h"
#include "run/SaveServices.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/resources/Resources.h"

#include <filesystem>

namespace velmora::test {
namespace {

void ResetEngine() {
    engine::SceneManager::Reset();
    engine::SceneManager::ClearRegistrations();
    engine::Routines::Reset();
    engine::Time::Reset();
    engine::Application::Reset();
    engine::Resources::Reset();
    RunServices::Reset();
    SaveServices::Reset();
    PresentationServices::Reset();
    LevelCatalog::Reset();
    GameNavigation::Reset();
    SteamService::ResetStatics();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Application::PersistentDataPath(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Reset();
}

} // namespace

void OnlineTest::SetUp() {
    ResetEngine();
    realTime = 0.0;
    _fake = nullptr;
    warnings.clear();
    _log = engine::Log::MessageLogged().Subscribe([this](engine::LogType type, const std::string& line) {
        if (type == engine::LogType::Warning) {
            warnings.push_back(line);
        }
    });
    NewClient();
}

void OnlineTest::TearDown() {
    ResetEngine();
    _log.Reset();
    _next.reset();
}

FakeSteamClient& OnlineTest::NewClient() {
    _next = std::make_unique<FakeSteamClient>();
    return *_next;
}

SteamService& OnlineTest::StartService() {
    _fake = _next.get();
    SteamClocks clocks{[this] { return realTime; }, [this] { return utcSeconds; }};
    auto& service = engine::GameObject::Create("Steam services").AddComponent<SteamService>(std::move(_next), clocks);
    engine::PlayerLoop::RunFrame(0.016);
    NewClient();
    return service;
}

void OnlineTest::StopService() {
    if (SteamService* service = SteamService::Instance()) {
        engine::Object::DestroyImmediate(service->GetGameObject());
    }
}

void OnlineTest::Step(double seconds) {
    realTime += seconds;
    utcSeconds += seconds;
    engine::PlayerLoop::RunFrame(seconds);
}

void OnlineTest::Advance(double seconds, double step) {
    for (double passed = 0.0; passed + 1e-9 < seconds; passed += step) {
        Step(step);
    }
}

GameSaveData OnlineTest::CompletedVaultSave(double seconds) {
    GameSaveData data;
    data.levelId = "vault";
    data.skillTreeId = "vault-1.2";
    data.vaultRulesetId = "vault-1.2";
    data.runLeaderboardName = "speedruns_vault_v1-2";
    data.collectedCoins = 1000000;
    data.money = 1000000;
    data.finalCoinStage = FinalCoinStage::Delivered;
    data.exactPlayTimeSeconds = seconds;
    data.playTimeSeconds = static_cast<float>(seconds);
    return data;
}

void OnlineTest::Ledger(std::int64_t banked) {
    const std::string owner = std::to_string(FakeSteamClient::DefaultUser);
    LifetimeCoinStats stats(BankingProfiles::PathForOwner(BankingProfiles::Root(), owner), owner);
    stats.Record("run-a", banked);
    ASSERT_TRUE(stats.Flush());
}

GameProgressManager& OnlineTest::CompletedVaultRun(double seconds) {
    auto& run = engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    run.ConfigureLevel(LevelCatalog::Vault());
    run.Restore(CompletedVaultSave(seconds));
    return run;
}

} // namespace velmora::test
