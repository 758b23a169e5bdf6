#include "VaultFixture.h"

#include "run/RunSkillNodes.h"
#include "screens/hud/VelmoraHUD.h"
#include "tools/PlayerWorldRaycast.h"
#include "tools/coins/LooseCoinPickup.h"
#include "tools/coins/ThrowableObject.h"
#include "vault/InfrastructureFeatureVisual.h"
#include "vault/InfrastructureTerminal.h"
#include "vault/PassiveWallChutes.h"
#include "vault/TerminalCameraFocus.h"
#include "vault/UpgradeTerminal.h"

#include "engine/gui/TextMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

#include "engine/core/Application.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

TEST_F(VaultTest, AtTheStartTheTopStationIsExposedAndEveryRankedStationIsBuriedAndSwitchedOff) {
    LoadVault();
    Frames(2);
    EXPECT_EQ(field->TotalRemaining(), GameProgressManager::TotalCoinGoal);
    ASSERT_EQ(composition->DepositStations().size(), 6u);
    ASSERT_NE(Station(0), nullptr);
    EXPECT_TRUE(Station(0)->IsExposed());
    EXPECT_TRUE(Station(0)->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(composition->KeptDepositStation(), Station(0));
    for (int rank = 1; rank <= 5; ++rank) {
        DepositMachine* station = Station(rank);
        ASSERT_NE(station, nullptr) << rank;
        EXPECT_FALSE(station->IsExposed()) << "rank " << rank << " lies under the coins";
        EXPECT_FALSE(station->GetGameObject().ActiveInHierarchy()) << rank;
    }
}

TEST_F(VaultTest, TheLiftStartsAtTheTopStopAndEveryOtherStopIsBlockedByTheGold) {
    LoadVault();
    Frames(2);
    CargoElevator* lift = composition->KeptCargoElevator();
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->CurrentFloor(), 5);
    EXPECT_EQ(lift->GetLayerName(5), "00");
    EXPECT_EQ(lift->GetFloorState(5), LiftFloorState::Current);
    for (int stop = 0; stop < 5; ++stop) {
        EXPECT_EQ(lift->GetFloorState(stop), LiftFloorState::GoldBlocked) << lift->GetLayerName(stop);
    }
}

TEST_F(VaultTest, EveryLiftButtonCarriesItsStopsNameAndEveryFloorDisplayReadsTheCarsStop) {
    LoadVault();
    Frames(2);
    int labels = 0;
    int displays = 0;
    for (engine::gui::TextMesh* text : engine::SceneManager::FindObjectsOfType<engine::gui::TextMesh>()) {
        const std::string& name = text->GetGameObject().Name();
        for (const std::string button : {"Lift call ", "Lift button "}) {
            if (name.rfind(button, 0) == 0) {
                EXPECT_EQ(name, button + text->Text() + " label");
                ++labels;
            }
        }
        if (name.rfind("Lift display ", 0) == 0 || name == "Lift cabin display") {
            EXPECT_EQ(text->Text(), "00") << name;
            ++displays;
        }
    }
    EXPECT_EQ(labels, 2 * VaultLayout::FloorCount) << "a call button at every landing and a ride button for every stop";
    EXPECT_EQ(displays, VaultLayout::FloorCount + 1) << "a display over every landing and one in the car";
}

TEST_F(VaultTest, ThePlayerStartsOnTheTopGalleryAndStaysThere) {
    LoadVault();
    Frames(90);
    const engine::Vector3 spawn = VaultLayout::SpawnPoint();
    EXPECT_NEAR(Feet().y, spawn.y, 0.05f);
    EXPECT_NEAR(Feet().x, spawn.x, 0.05f);
    EXPECT_NEAR(Feet().z, spawn.z, 0.05f);
}

TEST_F(VaultTest, EveryFloorBuriedUnderTheCoinsGetsAWallChuteOnTheFarWall) {
    LoadVault();
    const auto* chutes = engine::SceneManager::FindObjectOfType<PassiveWallChutes>();
    ASSERT_NE(chutes, nullptr);
    // The top gallery lies above the coins; the hall floor and the four galleries under it are buried.
    const std::vector<float> heights = VaultLayout::FloorHeights();
    const std::vector<float> buried(heights.begin(), heights.end() - 1);
    ASSERT_EQ(chutes->Mounts().size(), buried.size());
    EXPECT_EQ(chutes->Floors(), buried);
    for (const engine::GameObject* chute : chutes->Mounts()) {
        EXPECT_GT(chute->GetTransform().Position().z, VaultLayout::HalfDepth - 1.0f) << chute->Name();
    }
}

TEST_F(VaultTest, TheHudIsHandedTheToolsBothTerminalsTheTopStationAndTheLift) {
    LoadVault();
    const auto* hud = engine::SceneManager::FindObjectOfType<VelmoraHUD>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(composition->Tools(), nullptr);
    ASSERT_NE(composition->KeptUpgradeTerminal(), nullptr);
    ASSERT_NE(composition->KeptInfrastructureTerminal(), nullptr);
    ASSERT_NE(composition->KeptCargoElevator(), nullptr);
    EXPECT_EQ(hud->Tools(), composition->Tools());
    EXPECT_EQ(hud->BoundUpgradeTerminal(), composition->KeptUpgradeTerminal());
    EXPECT_EQ(hud->BoundDepositStation(), Station(0));
    EXPECT_EQ(hud->BoundInfrastructureTerminal(), composition->KeptInfrastructureTerminal());
    EXPECT_EQ(hud->BoundCargoElevator(), static_cast<ICargoElevator*>(composition->KeptCargoElevator()));
}

TEST_F(VaultTest, ComposingASecondTimeAddsNothing) {
    LoadVault();
    composition->Compose();
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<FirstPersonController>().size(), 1u);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<FinalCoinSequence>().size(), 1u);
}

TEST_F(VaultTest, TwoGoldBarsLieOnTheTopGalleryAndStayThere) {
    LoadVault();
    Frames(60);
    const auto bars = engine::SceneManager::FindObjectsOfType<ThrowableObject>();
    ASSERT_EQ(bars.size(), 2u);
    for (const ThrowableObject* bar : bars) {
        EXPECT_NE(bar->Body(), nullptr) << "initialised";
        EXPECT_NEAR(bar->GetTransform().Position().y, VaultLayout::SpawnPoint().y, 0.3f);
    }
}

TEST_F(VaultTest, TheVaultHoldsNoLooseCoinPickups) {
    LoadVault();
    EXPECT_TRUE(engine::SceneManager::FindObjectsOfType<LooseCoinPickup>(true).empty());
}

TEST_F(VaultTest, TheHandsReachThroughTheWorkshopsBenchAndShelvesToTheCoinsThePileKeepsInThem) {
    LoadVault();
    int pieces = 0;
    for (const engine::Collider* collider : engine::SceneManager::FindObjectsOfType<engine::Collider>(true)) {
        const std::string& name = collider->GetGameObject().Name();
        if (name == "Workshop bench" || name == "Workshop shelves") {
            ++pieces;
            EXPECT_TRUE(PlayerWorldRaycast::IsPickupFixture(*collider)) << name;
        }
    }
    EXPECT_EQ(pieces, 2);
}

TEST_F(VaultTest, ARankedStationSwitchedOnByLearningItsSkillBanks) {
    engine::Application::SetEditorForTests(true);
    LoadVault();
    ASSERT_TRUE(run->SetTestingLoadout(true));
    DepositMachine* station = Station(1);
    ASSERT_NE(station, nullptr);
    ASSERT_FALSE(station->GetGameObject().ActiveInHierarchy());
    for (SkillId skill : run->SkillLearningQueue(ToSkillId(RunSkillNodes::FirstStationRank))) {
        ASSERT_TRUE(run->TryLearnSkill(skill)) << ToInt(skill);
    }
    ASSERT_TRUE(run->IsDepositStationUnlocked(1));
    EXPECT_TRUE(station->GetGameObject().ActiveInHierarchy());

    // The coins go from the pile into the bag, and the player stands at the station (buried: shown as dug free).
    const int bag = 20;
    for (int coin = 0; coin < bag; ++coin) {
        ASSERT_EQ(field->RemoveSingleCoin(coin % 8, 4), 1);
    }
    ASSERT_EQ(run->CollectCoinsImmediately(bag), bag);
    station->SetAlwaysExposed(true);
    body->GetTransform().SetPosition(station->GetTransform().Position() + engine::Vector3{0.0f, 0.5f, -1.2f});
    const int before = run->Money();
    station->Interact();
    Frames(60 * 6);
    EXPECT_GT(run->Money(), before);
    EXPECT_EQ(run->Money() - before + run->CarriedCoins(), bag);
    engine::Application::SetEditorForTests(false);
}

/// A display that keeps which proficiency opener a terminal reached.
class TerminalHud : public engine::Component, public IVaultHud {
public:
    bool BlocksGameplay() const override { return false; }
    bool BlocksSimulation() const override { return false; }
    bool CanLookDuringLift() const override { return false; }
    void ShowPickup(int) override {}
    void ShowToolUnavailable(ToolId) override {}
    void SetInteractionPrompt(const std::optional<std::string>&, const std::optional<std::string>&) override {}
    void SetShopPreview(IShopDisplayItem&) override {}
    bool TryBuyTool(IShopDisplayItem&) override { return false; }
    void ShowNotification(const std::string&, float) override {}
    void SetActiveDeposit(DepositStation*) override {}
    void OpenInfrastructure(TerminalCameraFocus* focus) override { infrastructure.push_back(focus); }
    void OpenUpgradeTree() override { ++trees; }

    std::vector<TerminalCameraFocus*> infrastructure;
    int trees = 0;
};

TEST_F(VaultTest, BothTerminalsOpenTheProficiencyScreenAndTheUpgradeTerminalHandsItsFocus) {
    LoadVault();
    UpgradeTerminal* upgrades = composition->KeptUpgradeTerminal();
    InfrastructureTerminal* infrastructure = composition->KeptInfrastructureTerminal();
    ASSERT_NE(upgrades, nullptr);
    ASSERT_NE(infrastructure, nullptr);
    auto& hud = engine::GameObject::Create("Recording display").AddComponent<TerminalHud>();
    upgrades->Interact(hud);
    infrastructure->Interact(hud);
    ASSERT_EQ(hud.infrastructure.size(), 1u);
    EXPECT_EQ(hud.infrastructure[0], upgrades->GetGameObject().GetComponent<TerminalCameraFocus>());
    EXPECT_EQ(hud.trees, 1);
}

TEST_F(VaultTest, ATerminalWithoutARunStateDoesNothing) {
    auto& terminal = engine::GameObject::Create("Terminal").AddComponent<UpgradeTerminal>();
    auto& hud = engine::GameObject::Create("Recording display").AddComponent<TerminalHud>();
    terminal.Interact(hud);
    EXPECT_TRUE(hud.infrastructure.empty());
}

TEST_F(VaultTest, AStationsSignalLampLightsInTheFrameItsRankIsLearned) {
    engine::Application::SetEditorForTests(true);
    LoadVault();
    ASSERT_TRUE(run->SetTestingLoadout(true));
    InfrastructureFeatureVisual* lamp = nullptr;
    for (InfrastructureFeatureVisual* visual : engine::SceneManager::FindObjectsOfType<InfrastructureFeatureVisual>()) {
        if (visual->RequiredRank() == 3 && visual->GetGameObject().Name() == "Signal lamp 03") {
            lamp = visual;
        }
    }
    ASSERT_NE(lamp, nullptr);
    const auto* shown = lamp->GetGameObject().GetComponent<engine::Renderer>();
    EXPECT_FALSE(shown->Enabled());
    const SkillId rank3 = ToSkillId(RunSkillNodes::FirstStationRank + 3);
    for (SkillId skill : run->SkillLearningQueue(rank3)) {
        ASSERT_TRUE(run->TryLearnSkill(skill));
        EXPECT_EQ(shown->Enabled(), run->IsDepositStationUnlocked(3)) << "no frame in between";
    }
    EXPECT_TRUE(shown->Enabled());
    engine::Application::SetEditorForTests(false);
}

TEST(InfrastructureFeatureVisual, ARankBelowOneCountsAsOne) {
    engine::GameObject& dressing = engine::GameObject::Create("Dressing");
    auto& visual = dressing.AddComponent<InfrastructureFeatureVisual>();
    visual.Configure(InfrastructureUpgradeId::AdditionalDepositStations, 0);
    EXPECT_EQ(visual.RequiredRank(), 1);
    visual.Configure(InfrastructureUpgradeId::AdditionalDepositStations, -2);
    EXPECT_EQ(visual.RequiredRank(), 1);
    engine::Object::Destroy(dressing);
}

/// Counts its object's switches.
class SwitchCounter : public engine::Component {
public:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    int enables = 0;
    int disables = 0;
};

TEST_F(VaultTest, ARankedStationsSpawnRootSwitchesOnlyWhenItsUnlockChanges) {
    engine::Application::SetEditorForTests(true);
    LoadVault();
    ASSERT_TRUE(run->SetTestingLoadout(true));
    engine::GameObject* root = Station(1)->GetGameObject().Parent();
    ASSERT_NE(root, nullptr);
    auto& counter = root->AddComponent<SwitchCounter>();
    ASSERT_EQ(field->RemoveSingleCoin(3, 3), 1);
    ASSERT_EQ(run->CollectCoinsImmediately(1), 1); // a progress change that unlocks nothing
    EXPECT_EQ(counter.enables, 0);
    EXPECT_EQ(counter.disables, 0);
    for (SkillId skill : run->SkillLearningQueue(ToSkillId(RunSkillNodes::FirstStationRank))) {
        ASSERT_TRUE(run->TryLearnSkill(skill));
    }
    EXPECT_EQ(counter.enables, 1);
    ASSERT_EQ(field->RemoveSingleCoin(3, 3), 1);
    ASSERT_EQ(run->CollectCoinsImmediately(1), 1);
    EXPECT_EQ(counter.enables, 1);
    EXPECT_EQ(counter.disables, 0);
    engine::Application::SetEditorForTests(false);
}

} // namespace
} // namespace velmora::test
