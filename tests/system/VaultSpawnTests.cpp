// The composition root over a small pile: where it puts a player spawned in or above the coins, which station it
// keeps, and the test-mode notice.
#include "VaultFixture.h"

#include "coins/GranularCoinPile.h"
#include "presentation/audio/GameAudio.h"
#include "run/SaveManager.h"
#include "screens/hud/VelmoraHUD.h"
#include "tools/coins/CoinObjectTemplates.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/coins/PhysicsCoinBurstPool.h"

#include "vault/DepositMachine.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

constexpr const char* SmallVault = "Tests/SmallVault";

/// Everything the composition needs over a pile of 16 x 16 columns on a floor, composed only when a case asks.
class VaultSpawnTest : public VaultTest {
protected:
    void SetUp() override {
        VaultTest::SetUp();
        engine::SceneManager::RegisterScene(SmallVault, [this](engine::Scene& scene) {
            engine::GameObject& floor = scene.CreateGameObject("Floor");
            floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
            floor.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
            references.progress = &scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
            references.progress->ConfigureLevel(LevelCatalog::Vault());
            references.audio = &scene.CreateGameObject("Game audio").AddComponent<GameAudio>();
            references.flyingCoins = &scene.CreateGameObject("Flying coins").AddComponent<CosmeticCoinPool>();
            references.flyingCoins->Configure(CoinObjectTemplates::FlyingCoinPath, CosmeticCoinPool::MinimumCapacity);
            references.burstCoins = &scene.CreateGameObject("Burst coins").AddComponent<PhysicsCoinBurstPool>();
            references.burstCoins->Configure(CoinObjectTemplates::BurstCoinPath, PhysicsCoinBurstPool::MinimumCapacity);
            engine::GameObject& fieldObject = scene.CreateGameObject("Coin field");
            references.pile = &fieldObject.CreateChild("Granular pile").AddComponent<GranularCoinPile>();
            references.pile->ConfigureVolume(16, 0.245f, 0.055f);
            references.pile->ConfigureInventory(16 * 16 * 40, 0);
            references.pile->Configure(engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath),
                                       engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath),
                                       {0.7f, 0.7f, 0.7f}, {270.0f, 0.0f, 0.0f});
            references.coinField = &fieldObject.AddComponent<CoinFieldManager>();
            references.saves = &scene.CreateGameObject("Save manager").AddComponent<SaveManager>();
            references.hud = &scene.CreateGameObject("HUD").AddComponent<VelmoraHUD>();
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene(SmallVault));
    }

    /// The pile's surface height (world) over (x, z), before composition.
    float Surface(float x, float z) const {
        engine::Vector3 normal;
        return references.pile->SampleSurface(x, z, normal);
    }

    /// Composes with the player's feet at `spawn`.
    void ComposeAt(const engine::Vector3& spawn) {
        references.spawnPoint = spawn;
        engine::BuildScope build;
        composition = &engine::GameObject::Create("Game scene").AddComponent<GameSceneController>();
        composition->Configure(references);
    }

    engine::Vector3 Spawned() const { return composition->Player()->GetTransform().Position(); }

    /// A station of `rank` standing on the floor.
    static DepositMachine& Station(const std::string& name, int rank) {
        auto& station = engine::GameObject::Create(name).AddComponent<DepositMachine>();
        station.Configure(DepositMachine::DefaultCoinsPerSecond, rank);
        return station;
    }

    GameSceneReferences references;
};

TEST_F(VaultSpawnTest, APlayerSpawnedInTheCoinsStandsJustAboveThem) {
    const float surface = Surface(0.3f, -0.2f);
    ComposeAt({0.3f, surface - 0.1f, -0.2f});
    ASSERT_NE(composition->Player(), nullptr);
    EXPECT_NEAR(Spawned().y, surface + GameSceneController::SpawnClearance, 1e-3f);
    EXPECT_FLOAT_EQ(Spawned().x, 0.3f);
    EXPECT_FLOAT_EQ(Spawned().z, -0.2f);
}

TEST_F(VaultSpawnTest, APlayerSpawnedAboveTheCoinsStaysWhereHeWasPut) {
    const float surface = Surface(0.3f, -0.2f);
    ComposeAt({0.3f, surface + 1.0f, -0.2f});
    EXPECT_FLOAT_EQ(Spawned().y, surface + 1.0f);
}

TEST_F(VaultSpawnTest, TheKeptStationIsTheFirstFoundOfTheLowestRank) {
    Station("Ranked", 2);
    DepositMachine& first = Station("First", 0);
    Station("Second", 0);
    ComposeAt({0.0f, 3.0f, 0.0f});
    EXPECT_EQ(composition->KeptDepositStation(), &first);
    EXPECT_EQ(references.hud->BoundDepositStation(), &first);
}

constexpr const char* TestModeNotice = "TEST MODE · 1,000 Proficiencies points [Q] · Separate test save enabled";

TEST_F(VaultSpawnTest, InDeveloperModeTheScenesTestingLoadoutShowsTheTestModeNoticeForFiveSeconds) {
    engine::Application::SetEditorForTests(true);
    references.testingLoadout = true;
    ComposeAt({0.0f, 3.0f, 0.0f});
    const double composed = engine::Time::unscaledTime();
    EXPECT_TRUE(references.progress->TestingLoadoutActive());
    EXPECT_EQ(references.hud->Notification(), std::optional<std::string>(TestModeNotice));
    while (engine::Time::unscaledTime() < composed + GameSceneController::TestModeSeconds - 0.1) {
        Frame();
    }
    EXPECT_EQ(references.hud->Notification(), std::optional<std::string>(TestModeNotice));
    while (engine::Time::unscaledTime() < composed + GameSceneController::TestModeSeconds + 0.05) {
        Frame();
    }
    EXPECT_FALSE(references.hud->Notification().has_value());
    engine::Application::SetEditorForTests(false);
}

TEST_F(VaultSpawnTest, OutsideDeveloperModeTheScenesTestingLoadoutIsIgnored) {
    references.testingLoadout = true;
    ComposeAt({0.0f, 3.0f, 0.0f});
    EXPECT_FALSE(references.progress->TestingLoadoutActive());
    EXPECT_FALSE(references.hud->Notification().has_value());
}

} // namespace
} // namespace velmora::test
