/*
 * Plays the level controller as a player would, with scripted key and pad presses and frames run
 * by hand, and checks pause and skills panel, time scale, cursor, title and saves. A test calls
 * Sandbox first, since that builds the scene, sets the fixture's pointers and runs the first
 * frame. Input, preferences and save services are static state shared by the whole program, so the
 * fixture resets them to keep one test's keys or saves out of the next.
 */
#include "mine/LevelPrototypeController.h"

#include "mine/MineSceneTest.h"

#include "tools/player/FirstPersonController.h"

#include "input/GameInput.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/LevelDefinition.h"
#include "run/SaveManager.h"
#include "run/SaveServices.h"
#include "run/SaveSlots.h"

#include "engine/core/Cursor.h"
#include "engine/core/PlayerLoop.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora::test {
namespace {

using engine::ScriptedInput;

/// A sandbox prototype level: the mine's tree under another id, with the given title.
std::shared_ptr<LevelDefinition> SandboxLevel(const std::string& title) {
    // Works on a copy, so the new id, title and scene path do not alter the catalog's own entry
    // for the mine.
    auto level = std::make_shared<LevelDefinition>(*LevelCatalog::Get("level-2"));
    level->id = "level-sandbox";
    level->title = title;
    level->scenePath = "Scenes/Sandbox";
    return level;
}

class LevelPrototypeControllerTest : public MineSceneTest {
public:
    void SetUp() override {
        MineSceneTest::SetUp();
        LevelCatalog::Reset();
        SaveServices::Reset();
        engine::PlayerPrefs::Reset();
        engine::InputSystem::Reset();
        engine::InputSystem::Initialize();
        GameInput::Reset();
        GameInput::Ensure();
    }
    void TearDown() override {
        // The engine goes first and the base fixture last, so the input and save state is reset
        // only after the scene that uses it.
        ResetEngine();
        GameInput::Reset();
        engine::InputSystem::Reset();
        SaveServices::Reset();
        MineSceneTest::TearDown();
    }

    static void Frame(double seconds = 1.0 / 60.0) { engine::PlayerLoop::RunFrame(seconds); }
    static void Tap(std::string_view key) {
        // Press and release each get a frame. Without the second one, another Tap of the same key
        // would find it still held and make no new press.
        ScriptedInput::PressKey(key);
        Frame();
        ScriptedInput::ReleaseKey(key);
        Frame();
    }

    /// The sandbox scene: run state, save manager, player and the driver, after its first frame.
    void Sandbox(const std::string& title = "Sandbox") {
        const std::shared_ptr<LevelDefinition> level = SandboxLevel(title);
        savePath = SaveSlots::GamePath(level.get(), 1);
        // remove_all also takes away a directory, which the failed-save test puts at this path, so
        // the scene starts without a save even after an aborted run.
        std::filesystem::remove_all(savePath);
        progress = &engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
        progress->ConfigureLevel(level);
        saves = &engine::GameObject::Create("Saves").AddComponent<SaveManager>();
        engine::GameObject& body = engine::GameObject::Create("Player");
        body.AddComponent<engine::CharacterController>();
        engine::GameObject& eye = body.CreateChild("Camera");
        auto& camera = eye.AddComponent<engine::Camera>();
        player = &body.AddComponent<FirstPersonController>();
        driver = &engine::GameObject::Create("Level").AddComponent<LevelPrototypeController>();
        driver->Configure(progress, saves, player, &camera);
        Frame();
    }

    std::filesystem::path savePath;
    GameProgressManager* progress = nullptr;
    SaveManager* saves = nullptr;
    FirstPersonController* player = nullptr;
    LevelPrototypeController* driver = nullptr;
};

TEST_F(LevelPrototypeControllerTest, BackPausesPlayAndClosesTheProficiencyPanelStraightToPlay) {
    Sandbox();
    EXPECT_TRUE(player->Enabled());
    Tap("escape");
    EXPECT_TRUE(driver->IsPaused());
    EXPECT_FALSE(player->Enabled());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // SetMenu sets both states at once, pause first and skills second, so this call swaps the
    // pause for the open panel.
    driver->SetMenu(false, true);
    Tap("escape");
    EXPECT_FALSE(driver->IsPaused());
    EXPECT_FALSE(driver->SkillsOpen());
    EXPECT_TRUE(player->Enabled());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelPrototypeControllerTest, ProficienciesWhilePausedOpensThePanelAndClearsThePause) {
    Sandbox();
    driver->SetMenu(true, false);
    Tap("q");
    EXPECT_TRUE(driver->SkillsOpen());
    EXPECT_FALSE(driver->IsPaused());
    Tap("q");
    EXPECT_FALSE(driver->SkillsOpen());
}

TEST_F(LevelPrototypeControllerTest, AnEmptyTitleShowsTheLevelsId) {
    // The title is two spaces, so a title of nothing but blanks must fall back to the id as well.
    Sandbox("  ");
    EXPECT_EQ(driver->Title(), "level-sandbox");
    ResetEngine();
    Sandbox("Sandbox");
    EXPECT_EQ(driver->Title(), "Sandbox");
}

TEST_F(LevelPrototypeControllerTest, AMenuFreesTheCursorButKeepsItHiddenWhileAControllerIsInUse) {
    Sandbox();
    driver->SetMenu(true, false);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::Visible());
    driver->SetMenu(false, false);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Locked);
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad("XboxGamepad");
    // Connecting the pad is not relied on to switch the input mode: a button press and a frame
    // come first, and the assert confirms the switch before the cursor is judged.
    ScriptedInput::PressButton(pad, "buttonSouth");
    Frame();
    ASSERT_TRUE(GameInput::UsesController());
    driver->SetMenu(true, false);
    EXPECT_FALSE(engine::Cursor::Visible());
}

TEST_F(LevelPrototypeControllerTest, AFailedSaveOnMainMenuStaysInTheLevelWithItsLine) {
    Sandbox();
    // A directory standing where the save file belongs makes the write fail, without any change to
    // the save manager.
    std::filesystem::create_directories(savePath);
    driver->SetMenu(true, false);
    driver->LeaveForMenu();
    ASSERT_TRUE(driver->Message());
    EXPECT_EQ(driver->Message(),
              saves->StatusMessage().value_or(std::string(LevelPrototypeController::SaveFailedLine)));
    EXPECT_TRUE(driver->IsPaused());
    std::filesystem::remove_all(savePath);
}

TEST_F(LevelPrototypeControllerTest, TheAutosaveRunsEveryThirtySecondsInEveryState) {
    Sandbox();
    // The pause holds the time scale at 0, so a save that still arrives shows that the timer
    // counts unscaled time. The first frame in Sandbox adds 1/60 s, which leaves both checks on
    // their own side of 30 s.
    driver->SetMenu(true, false);
    // Frames of a quarter second (longer ones are cut short by the frame clock): 29.5 s, then 30.5 s.
    for (int frame = 0; frame < 118; ++frame) {
        Frame(0.25);
    }
    EXPECT_FALSE(std::filesystem::exists(savePath));
    for (int frame = 0; frame < 4; ++frame) {
        Frame(0.25);
    }
    EXPECT_TRUE(std::filesystem::exists(savePath));
    std::filesystem::remove_all(savePath);
}

} // namespace
} // namespace velmora::test
