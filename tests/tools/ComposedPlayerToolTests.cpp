// The special tools in the composed player of the tool sandbox (the body, the held display and the tool controller
// as a level composes them), fired headless through the input actions as a player fires them.
#include "tools/ToolsTestLevel.h"

#include "scenes/ToolSandbox.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "input/GameInput.h"
#include "input/GameInputTestFixture.h"
#include "presentation/audio/SoundAssets.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "tools/ToolController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include <string>

namespace velmora::test {
namespace {

using engine::ScriptedInput;

// Starts the sandbox scene from reset services, equips the run and remembers the pile's count in
// `stock`. The tests then press inputs and compare what left the pile with what the run says it
// holds.
class ComposedPlayerTools : public GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        engine::RenderSystem::StartHeadless();
        engine::Physics::Reset();
        engine::Resources::Reset();
        RunServices::Reset();
        LevelCatalog::Reset();
        engine::AudioSystem::Initialize();
        // Assets and the sandbox scene are registered before the load, because LoadScene finds the
        // scene by its registered path.
        CoinAssets::Register();
        SoundAssets::Register();
        ToolSandbox::Register();
        ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(ToolSandbox::Path)));
        tools = engine::SceneManager::FindObjectOfType<ToolController>();
        run = engine::SceneManager::FindObjectOfType<GameProgressManager>();
        field = engine::SceneManager::FindObjectOfType<CoinFieldManager>();
        ASSERT_TRUE(tools != nullptr && run != nullptr && field != nullptr);
        run->ConfigureLevel(ToolsTestLevel());
        LearnToolItems(*run, {ItemId::CoinRailgun, ItemId::SeismicThumper, ItemId::VacuumGrenade, ItemId::Pouch,
                              ItemId::Backpack});
        // The count is taken after ten frames, so whatever the scene does to the pile while
        // starting is part of the baseline. ExpectConserved relies on the run having collected
        // nothing up to this point.
        Frames(10);
        stock = field->TotalRemaining();
    }
    void TearDown() override {
        // The scene goes down first, while the physics, audio and rendering its objects may use
        // are still there.
        engine::SceneManager::Reset();
        engine::SceneManager::ClearRegistrations();
        engine::Physics::Reset();
        engine::AudioSystem::Reset();
        engine::RenderSystem::Reset();
        GameInputTest::TearDown();
    }
    /// Turns the view down onto the pile with the mouse, as a player looks.
    void LookDownAtThePile() {
        const engine::Transform& eye = engine::Camera::Main()->GetTransform();
        // A forward y of -0.3 is about 17 degrees below the horizon. The loop stops after 60
        // frames even if the view has not come down, and the assertion then reports it; being in a
        // helper, it ends only the helper and the test runs on.
        for (int frame = 0; frame < 60 && eye.Forward().y > -0.3f; ++frame) {
            ScriptedInput::MoveMouse({0.0f, -20.0f});
            Frame();
        }
        ASSERT_LT(eye.Forward().y, -0.3f);
    }
    /// Every coin out of the pile is the run's, in the bag, the grenade or the bank.
    void ExpectConserved() const {
        // If the pile went from 1000 to 940 coins, the run must report 60 collected. No
        // reservation may be left over either, so a test has to let coins in flight arrive before
        // it calls this.
        EXPECT_EQ(stock - field->TotalRemaining(), run->CollectedCoins());
        EXPECT_EQ(run->ReservedCarryCoins(), 0);
    }

    ToolController* tools = nullptr;
    GameProgressManager* run = nullptr;
    CoinFieldManager* field = nullptr;
    int stock = 0;
};

TEST_F(ComposedPlayerTools, TheRailgunFiresWhileThePrimaryActionIsHeld) {
    LookDownAtThePile();
    tools->Select(ToolId::CoinRailgun);
    ScriptedInput::PressMouseButton("leftButton");
    Frames(60);
    ScriptedInput::ReleaseMouseButton("leftButton");
    Frame();
    EXPECT_GT(run->CarriedCoins(), 0);
    ExpectConserved();
}

TEST_F(ComposedPlayerTools, TheBodyReportsTheThumpersSlamAndTheLandingHarvests) {
    tools->Select(ToolId::SeismicThumper);
    ScriptedInput::PressMouseButton("leftButton");
    // The button is down for a single frame; the slam then runs its course without further input.
    Frame();
    ScriptedInput::ReleaseMouseButton("leftButton");
    EXPECT_TRUE(tools->ThumperPrism().ThumperActive());
    const double clicked = engine::Time::time();
    // The game-time limit turns a slam that does not land into a failed check below instead of an
    // endless loop.
    while (tools->ThumperPrism().ThumperActive() && engine::Time::time() - clicked < 3.0) {
        Frame();
    }
    EXPECT_FALSE(tools->ThumperPrism().ThumperActive()) << "the slam landed";
    EXPECT_GT(tools->ThumperPrism().LastThumperHarvest(), 0);
    ExpectConserved();
}

TEST_F(ComposedPlayerTools, TheGrenadeIsThrownWithAnyToolHeldAndRecalledWithSecondary) {
    LookDownAtThePile();
    ScriptedInput::PressKey("g");
    Frame();
    ScriptedInput::ReleaseKey("g");
    ASSERT_TRUE(run->TrapDeployed());
    Frames(60);
    // The grenade must hold coins before the recall, so that coins in the bag afterwards can be
    // put down to it. No other tool is fired in this test.
    EXPECT_GT(run->TrapCoins(), 0);
    ScriptedInput::PressMouseButton("rightButton");
    Frame();
    ScriptedInput::ReleaseMouseButton("rightButton");
    Frames(60);
    EXPECT_FALSE(run->TrapDeployed());
    EXPECT_GT(run->CarriedCoins(), 0);
    ExpectConserved();
}

} // namespace
} // namespace velmora::test
