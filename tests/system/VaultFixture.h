#pragma once

// The vault scene loaded headless on scripted input, with the pieces a case drives and checks.

#include "input/GameInputTestFixture.h"

#include "scenes/vault/GameSceneController.h"
#include "scenes/vault/VaultLayout.h"
#include "scenes/vault/VaultScene.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "presentation/audio/SoundAssets.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/SaveServices.h"
#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"
#include "vault/CargoElevator.h"
#include "vault/DepositMachine.h"
#include "vault/FinalCoinSequence.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"

#include <string>

namespace velmora::test {

class VaultTest : public GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        engine::Physics::Reset();
        engine::Resources::Reset();
        RunServices::Reset();
        SaveServices::Reset();
        LevelCatalog::Reset();
        engine::AudioSystem::Initialize();
        SoundAssets::Register();
        CoinAssets::Register();
        VaultScene::Register();
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::Physics::Reset();
        engine::AudioSystem::Reset();
        engine::Resources::Reset();
        GameInputTest::TearDown();
    }

    /// Loads the vault and finds its pieces.
    void LoadVault() {
        ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(VaultScene::Path)));
        composition = engine::SceneManager::FindObjectOfType<GameSceneController>();
        field = engine::SceneManager::FindObjectOfType<CoinFieldManager>();
        run = engine::SceneManager::FindObjectOfType<GameProgressManager>();
        body = engine::SceneManager::FindObjectOfType<FirstPersonController>();
        ASSERT_NE(composition, nullptr);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(run, nullptr);
        ASSERT_NE(body, nullptr);
    }

    /// The kept station of `rank` (the first found).
    DepositMachine* Station(int rank) const {
        for (DepositMachine* station : composition->DepositStations()) {
            if (station->RequiredStationRank() == rank) {
                return station;
            }
        }
        return nullptr;
    }

    engine::Vector3 Feet() const { return body->GetTransform().Position(); }

    GameSceneController* composition = nullptr;
    CoinFieldManager* field = nullptr;
    GameProgressManager* run = nullptr;
    FirstPersonController* body = nullptr;
};

} // namespace velmora::test
