#pragma once

// The tool sandbox loaded headless on scripted input, with the pieces a case drives and checks.

#include "input/GameInputTestFixture.h"

#include "scenes/ToolSandbox.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "presentation/audio/SoundAssets.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"

#include <string>

namespace velmora::test {

class SandboxTest : public GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        engine::Physics::Reset();
        engine::Resources::Reset();
        RunServices::Reset();
        LevelCatalog::Reset();
        engine::AudioSystem::Initialize();
        SoundAssets::Register();
        CoinAssets::Register();
        ToolSandbox::Register();
        ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(ToolSandbox::Path)));
        field = engine::SceneManager::FindObjectOfType<CoinFieldManager>();
        run = engine::SceneManager::FindObjectOfType<GameProgressManager>();
        body = engine::SceneManager::FindObjectOfType<FirstPersonController>();
        tools = engine::SceneManager::FindObjectOfType<ToolController>();
        ASSERT_NE(field, nullptr);
        ASSERT_NE(run, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(tools, nullptr);
        initialCoins = field->TotalRemaining();
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::Physics::Reset();
        engine::AudioSystem::Reset();
        engine::Resources::Reset();
        GameInputTest::TearDown();
    }

    engine::Vector3 Feet() const { return body->GetTransform().Position(); }

    /// Walks forward ("w") until the feet are at `z` or further.
    static void WalkUntil(const FirstPersonController& walker, float z) {
        engine::ScriptedInput::PressKey("w");
        for (int frame = 0; frame < 600 && walker.GetTransform().Position().z < z; ++frame) {
            Frame();
        }
        engine::ScriptedInput::ReleaseKey("w");
        Frames(10);
    }
    /// Turns the view down by about `degrees` with the mouse.
    static void LookDown(float degrees) {
        engine::ScriptedInput::MoveMouse({0.0f, -degrees / FirstPersonController::LookSensitivity});
        Frames(2);
    }

    CoinFieldManager* field = nullptr;
    GameProgressManager* run = nullptr;
    FirstPersonController* body = nullptr;
    ToolController* tools = nullptr;
    int initialCoins = 0;
};

} // namespace velmora::test
