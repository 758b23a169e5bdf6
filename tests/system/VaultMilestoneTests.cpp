// The first playable path, headless on scripted input with its own data folder: from the main menu New Game loads
// the vault, the player steps off the top gallery onto the pile, digs with the hands and banks at the top station;
// the run is saved on leaving, and Continue brings it back.
#include "screens/menu/MenuTestFixture.h"

#include "scenes/vault/GameSceneController.h"
#include "scenes/vault/VaultScene.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "presentation/audio/SoundAssets.h"
#include "run/GameProgressManager.h"
#include "run/SaveManager.h"
#include "tools/player/FirstPersonController.h"
#include "vault/DepositMachine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

constexpr int Goal = GameProgressManager::TotalCoinGoal;

class VaultMilestoneTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::AudioSystem::Initialize();
        SoundAssets::Register();
        CoinAssets::Register();
        VaultScene::Register();
    }
    void TearDown() override {
        MenuTest::TearDown();
        engine::AudioSystem::Reset();
    }

    /// Runs frames until the vault has been composed; finds its pieces.
    void WaitForTheVault() {
        composition = nullptr;
        for (int frame = 0; frame < 30 && composition == nullptr; ++frame) {
            Frame();
            composition = engine::SceneManager::FindObjectOfType<GameSceneController>();
        }
        ASSERT_NE(composition, nullptr) << "the vault did not load";
        field = engine::SceneManager::FindObjectOfType<CoinFieldManager>();
        run = engine::SceneManager::FindObjectOfType<GameProgressManager>();
        body = engine::SceneManager::FindObjectOfType<FirstPersonController>();
        saves = engine::SceneManager::FindObjectOfType<SaveManager>();
        station = composition->KeptDepositStation();
        ASSERT_NE(field, nullptr);
        ASSERT_NE(run, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(saves, nullptr);
        ASSERT_NE(station, nullptr);
        ASSERT_EQ(station->RequiredStationRank(), 0);
    }

    /// One frame, then the coin count: every coin is in the pile, the bag or the bank, and the body stayed in the
    /// vault.
    void CheckedFrame() {
        Frame();
        if (run->ReservedCarryCoins() == 0) {
            ASSERT_EQ(field->TotalRemaining() + run->CarriedCoins() + run->TotalDepositedCoins(), Goal);
        }
        ASSERT_GT(body->GetTransform().Position().y, 0.0f) << "the fall guard must never fire";
    }

    /// Leaves to the menu with a save, then presses Continue there.
    void LeaveAndContinue() {
        ASSERT_TRUE(saves->Save());
        ASSERT_TRUE(GameNavigation::MainMenu());
        Frames(3);
        std::string label;
        for (const std::string& text : Texts()) {
            if (text.rfind("Continue", 0) == 0) {
                label = text;
            }
        }
        ASSERT_FALSE(label.empty()) << "the menu offers Continue";
        ClickText(label);
        WaitForTheVault();
    }

    GameSceneController* composition = nullptr;
    CoinFieldManager* field = nullptr;
    GameProgressManager* run = nullptr;
    FirstPersonController* body = nullptr;
    SaveManager* saves = nullptr;
    DepositMachine* station = nullptr;
};

TEST_F(VaultMilestoneTest, NewGameDigBankSaveAndContinue) {
    OpenMenu();
    ClickText("New Game");
    WaitForTheVault();
    ASSERT_EQ(field->TotalRemaining(), Goal);
    const float gallery = body->GetTransform().Position().y;

    // Off the top gallery through the rail's gap, onto the pile below.
    engine::ScriptedInput::PressKey("w");
    for (int frame = 0; frame < 600 && body->GetTransform().Position().y > gallery - 0.5f; ++frame) {
        CheckedFrame();
    }
    engine::ScriptedInput::ReleaseKey("w");
    for (int frame = 0; frame < 60; ++frame) {
        CheckedFrame();
    }
    ASSERT_LT(body->GetTransform().Position().y, gallery - 0.5f) << "the player stands on the pile";

    // Digging with the hands, looking down at the coins.
    engine::ScriptedInput::MoveMouse({0.0f, -50.0f / FirstPersonController::LookSensitivity});
    engine::ScriptedInput::PressMouseButton("leftButton");
    for (int frame = 0; frame < 60 * 40 && run->CarriedCoins() < run->CarryCapacity(); ++frame) {
        CheckedFrame();
    }
    engine::ScriptedInput::ReleaseMouseButton("leftButton");
    CheckedFrame();
    const int dug = run->CarriedCoins();
    ASSERT_GT(dug, 0);
    EXPECT_EQ(run->CollectedCoins(), dug);

    // Banking at the top station, held until the bag is empty.
    int raised = 0;
    const engine::Subscription counted =
        station->CoinsTransferred().Subscribe([&raised](int coins) { raised += coins; });
    for (int frame = 0; frame < 60 * 20 && run->CarriedCoins() > 0; ++frame) {
        station->SetInteractionHeld(true);
        CheckedFrame();
    }
    station->SetInteractionHeld(false);
    CheckedFrame();
    EXPECT_EQ(run->CarriedCoins(), 0);
    EXPECT_EQ(run->Money(), raised);
    EXPECT_EQ(raised, dug);

    const int money = run->Money();
    const int collected = run->CollectedCoins();
    const std::string pile = field->EncodeDensity();
    LeaveAndContinue();
    EXPECT_EQ(run->Money(), money);
    EXPECT_EQ(run->CarriedCoins(), 0);
    EXPECT_EQ(run->CollectedCoins(), collected);
    EXPECT_EQ(field->EncodeDensity(), pile);
    EXPECT_EQ(field->TotalRemaining(), Goal - collected);
}

} // namespace
} // namespace velmora::test
