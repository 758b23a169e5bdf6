#include "online/support/OnlineTest.h"

#include "run/RunServices.h"
#include "run/SaveManager.h"
#include "run/SaveManagerFakes.h"
#include "run/SaveServices.h"

#include "presentation/PresentationServices.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PlayerPrefs.h"

#include <string>
#include <vector>

namespace velmora::test {
namespace {

class SteamServiceCoreTests : public OnlineTest {};

TEST_F(SteamServiceCoreTests, AStartedServiceIsConnectedAndServesTheLowerLayers) {
    SteamService& service = StartService();
    EXPECT_TRUE(service.Initialized());
    EXPECT_EQ(service.Status(), "Connected to Steam");
    EXPECT_EQ(service.UserId(), FakeSteamClient::DefaultUser);
    EXPECT_EQ(service.PlayerName(), "Player One");
    EXPECT_EQ(SaveServices::SteamBanking(), &service);
    EXPECT_EQ(PresentationServices::LeaderboardSelection(), &service);
    fake().ShowOverlay(true);
    Step();
    EXPECT_TRUE(RunServices::SteamOverlayOpen());
    StopService();
    EXPECT_EQ(SteamService::Instance(), nullptr);
    EXPECT_EQ(SaveServices::SteamBanking(), nullptr);
    EXPECT_FALSE(RunServices::SteamOverlayOpen());
}

TEST_F(SteamServiceCoreTests, ASecondServiceDestroysItselfAndTheFirstKeepsRunning) {
    SteamService& first = StartService();
    auto second = std::make_unique<FakeSteamClient>();
    FakeSteamClient& secondClient = *second;
    engine::GameObject::Create("Another Steam service").AddComponent<SteamService>(std::move(second));
    EXPECT_EQ(secondClient.Starts(), 0) << "the duplicate never starts Steam";
    Step(); // the duplicate and its client are gone after this frame
    EXPECT_EQ(SteamService::Instance(), &first);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<SteamService>().size(), 1u);
    EXPECT_EQ(fake().Shutdowns(), 0);
    EXPECT_TRUE(first.Initialized());
}

TEST_F(SteamServiceCoreTests, OnAPhoneTheServiceStaysOfflineInChinese) {
    engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
    SteamService& service = StartService();
    Advance(65.0);
    EXPECT_EQ(service.Status(), "离线单机");
    EXPECT_FALSE(service.Initialized());
    EXPECT_EQ(fake().Starts(), 0);
}

TEST_F(SteamServiceCoreTests, AFailedStartUpTellsTheCauseAndKeepsLocalPlay) {
    struct Case {
        SteamStartKind kind;
        std::string message;
        std::string status;
        std::string warning;
    };
    const std::vector<Case> cases{
        {SteamStartKind::Unavailable, "no client library", "Steam could not initialize. Local play is available.",
         "Steam initialization: no client library"},
        {SteamStartKind::SelfCheckFailed, "", "Steam could not initialize. Local play is available.",
         "Steam initialization: Steam native library check failed."},
        {SteamStartKind::Failed, "not logged on", "Steam is offline. You can still play locally.",
         "Steam initialization: not logged on"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        next().startResult = SteamStartResult{c.kind, c.message};
        SteamService& service = StartService();
        EXPECT_EQ(service.Status(), c.status);
        EXPECT_FALSE(service.Initialized());
        EXPECT_EQ(service.PlayerName(), "Offline player");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings.front(), c.warning);
    }
}

TEST_F(SteamServiceCoreTests, WithoutSteamTheConnectionIsTriedAfter30SecondsAndThenEvery30) {
    next().startResult = SteamStartResult{SteamStartKind::Failed, "not logged on"};
    StartService();
    ASSERT_EQ(fake().Starts(), 1) << "the start-up attempt";
    realTime = 29.9;
    Step(0.0);
    EXPECT_EQ(fake().Starts(), 1);
    realTime = 30.0;
    Step(0.0);
    EXPECT_EQ(fake().Starts(), 2);
    realTime = 59.9;
    Step(0.0);
    EXPECT_EQ(fake().Starts(), 2);
    realTime = 60.0;
    Step(0.0);
    EXPECT_EQ(fake().Starts(), 3);
}

TEST_F(SteamServiceCoreTests, AClientThatIsNotRunningIsNeverStartedAgain) {
    next().running = false;
    next().startResult = SteamStartResult{SteamStartKind::Unavailable, "no client"};
    StartService();
    Advance(95.0, 1.0);
    EXPECT_EQ(fake().Starts(), 1);
}

TEST_F(SteamServiceCoreTests, TheBuildWithoutSteamPlaysLocallyAfterOneWarning) {
    SteamService::Bootstrap();
    SteamService* service = SteamService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetGameObject().Name(), "Steam services");
    EXPECT_TRUE(engine::SceneManager::IsPersistent(service->GetGameObject()));
    for (int frame = 0; frame < 10; ++frame) {
        engine::PlayerLoop::RunFrame(10.0);
    }
    // Every scene load refreshes a board, and every refresh tries to start Steam again: the cause is told once.
    for (int refresh = 0; refresh < 3; ++refresh) {
        service->RefreshLeaderboard();
        engine::PlayerLoop::RunFrame(10.0);
    }
    EXPECT_FALSE(service->Initialized());
    EXPECT_EQ(service->Status(), "Steam could not initialize. Local play is available.");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.front().rfind("Steam initialization: ", 0), 0u);
}

TEST_F(SteamServiceCoreTests, StartUpMakesAQueuePerCatalogLevelThenTheOlderVaultBoards) {
    SteamService& service = StartService();
    std::vector<std::string> queues;
    for (const SteamScoreQueue* queue : service.ScoreQueues()) {
        queues.push_back(queue->Level().id + ":" + queue->LeaderboardName());
    }
    EXPECT_EQ(queues, (std::vector<std::string>{"vault:speedruns_vault_v1-2", "level-2:speedruns_level-2",
                                                "vault:speedruns_vault_v1-1", "vault:speedruns"}));
}

TEST_F(SteamServiceCoreTests, AvatarsLoadOnFirstRequestAndUsersWithTheSameImageShareOneTexture) {
    fake().SetAvatar(FakeSteamClient::DefaultUser, true, 64, 64);
    const std::int32_t shared = fake().SetAvatar(7, false, 32, 32, 0x00ff00ffu);
    fake().ShareAvatar(8, false, shared);
    SteamService& service = StartService();
    EXPECT_EQ(service.GetAvatar(0), nullptr);
    const auto own = service.GetAvatar(FakeSteamClient::DefaultUser);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Width(), 64) << "the signed-in user gets the medium image";
    EXPECT_EQ(own->Name(), "Steam avatar");
    EXPECT_EQ(own->WrapMode(), engine::TextureWrapMode::Clamp);
    EXPECT_FALSE(own->HasMipmaps());
    EXPECT_EQ(service.GetAvatar(7), service.GetAvatar(8));
    EXPECT_EQ(service.GetAvatar(7)->GetPixel(0, 0).g, 1.0f);
}

TEST_F(SteamServiceCoreTests, TheFirstRowOfTheClientsImageIsTheTopOfTheTexture) {
    fake().SetAvatarPixels(7, false, 1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    SteamService& service = StartService();
    const auto avatar = service.GetAvatar(7);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->GetPixel(0, 1).r, 1.0f) << "red on top";
    EXPECT_EQ(avatar->GetPixel(0, 0).b, 1.0f) << "blue at the bottom";
}

TEST_F(SteamServiceCoreTests, AvatarSizesOutside1To256AreRefused) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        bool shown;
    };
    const std::vector<Case> cases{{1, 1, true}, {256, 256, true}, {257, 32, false}, {32, 257, false}, {0, 32, false}};
    SteamService& service = StartService();
    std::uint64_t user = 100;
    for (const Case& c : cases) {
        fake().SetAvatar(++user, false, c.width, c.height);
        EXPECT_EQ(service.GetAvatar(user) != nullptr, c.shown) << c.width << " x " << c.height;
    }
}

TEST_F(SteamServiceCoreTests, The257thUserClearsTheAvatarCache) {
    for (std::uint64_t user = 1; user <= 257; ++user) {
        fake().SetAvatar(user, false, 4, 4);
    }
    SteamService& service = StartService();
    for (std::uint64_t user = 1; user <= 256; ++user) {
        ASSERT_NE(service.GetAvatar(user), nullptr);
    }
    const int reads = fake().ImageReads();
    EXPECT_NE(service.GetAvatar(1), nullptr);
    EXPECT_EQ(fake().ImageReads(), reads) << "cached";
    EXPECT_NE(service.GetAvatar(257), nullptr);
    EXPECT_NE(service.GetAvatar(1), nullptr);
    EXPECT_EQ(fake().ImageReads(), reads + 2) << "user 1 was loaded again after the cache was cleared";
}

TEST_F(SteamServiceCoreTests, APersonaChangeRenamesTheUserOnlyWhenHisAvatarWasAskedFor) {
    SteamService& service = StartService();
    fake().names[FakeSteamClient::DefaultUser] = "Renamed";
    fake().NotifyPersona(FakeSteamClient::DefaultUser);
    Step();
    EXPECT_EQ(service.PlayerName(), "Renamed");
    const int requests = fake().ImageReads();
    fake().NotifyPersona(42);
    Step();
    EXPECT_EQ(fake().ImageReads(), requests);
}

TEST_F(SteamServiceCoreTests, TheExitFlushReachesALiveSaveManagerBeforeTheLastSync) {
    SteamService& service = StartService();
    FakeSavedRun run(LevelCatalog::Vault());
    FakeCoinStock stock;
    auto& manager = engine::GameObject::Create("Save manager").AddComponent<SaveManager>();
    manager.Initialize(&stock, &run, engine::Application::PersistentDataPath() / "bunker-save.json");
    run.collected = 5000;
    run.money = 5000;
    stock.remaining = FakeCoinStock::FullPile - 5000;
    engine::Application::NotifyQuitting();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SteamCollectorQueue::PendingKey(service.UserId()), -1), 5);
    engine::Object::DestroyImmediate(manager.GetGameObject());
}

} // namespace
} // namespace velmora::test
