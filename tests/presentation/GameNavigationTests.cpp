// The scene flow between the menu and the levels: stored selections, refusals, the one-shot fresh start, and the
// step that runs when each scene has loaded.
#include "PresentationTestFixture.h"

#include "presentation/ILeaderboardSelection.h"

#include "engine/core/Log.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

constexpr const char* VaultScene = "Scenes/Vault";
constexpr const char* MineScene = "Scenes/Mine";

class RecordingBoards final : public ILeaderboardSelection {
public:
    struct Call {
        std::string level;
        bool refresh = false;
    };
    std::vector<Call> calls;

    void SelectLeaderboard(const LevelDefinition& level, bool refresh) override {
        calls.push_back(Call{level.id, refresh});
    }
};

class GameNavigationTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        for (const char* path : {GameNavigation::MenuScene.data(), VaultScene, MineScene}) {
            engine::SceneManager::RegisterScene(path, [](engine::Scene& scene) { scene.CreateGameObject("Root"); });
        }
        PresentationServices::SetMenuInput(&_input);
        PresentationServices::SetLeaderboardSelection(&_boards);
    }

    /// Loads `path` the way a screen outside the scene flow would, and lets it finish.
    static void LoadElsewhere(const char* path) {
        engine::SceneManager::LoadSceneAsync(path);
        FinishLoading();
    }

    static void FinishLoading() { Frames(3); }

    static void InMenu() { LoadElsewhere(GameNavigation::MenuScene.data()); }

    FakeMenuInput _input;
    RecordingBoards _boards;
};

TEST_F(GameNavigationTest, AStoredSlotIsClampedToTheThreeSlots) {
    const struct {
        int stored;
        int expected;
    } cases[] = {{0, 1}, {-2, 1}, {9, 3}, {2, 2}};
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetInt(GameNavigation::SaveSlotKey, c.stored);
        GameNavigation::Reset();
        EXPECT_EQ(GameNavigation::SelectedSaveSlot(), c.expected) << "stored " << c.stored;
    }
}

TEST_F(GameNavigationTest, AnUnknownOrPrototypeStoredLevelReadsAsTheVault) {
    for (const char* stored : {"level-3", "level-2", ""}) {
        engine::PlayerPrefs::SetString(GameNavigation::SelectionKey, stored);
        GameNavigation::Reset();
        ASSERT_TRUE(GameNavigation::SelectedLevel()) << stored;
        EXPECT_EQ(GameNavigation::SelectedLevel()->id, "vault") << stored;
    }
}

TEST_F(GameNavigationTest, DevelopersReachPrototypeLevels) {
    engine::Application::SetEditorForTests(true);
    engine::PlayerPrefs::SetString(GameNavigation::SelectionKey, "level-2");
    GameNavigation::Reset();
    EXPECT_EQ(GameNavigation::SelectedLevel()->id, "level-2");
    InMenu();
    ASSERT_TRUE(GameNavigation::Play());
    FinishLoading();
    EXPECT_EQ(engine::SceneManager::ActiveScene().Path(), MineScene);
}

TEST_F(GameNavigationTest, SelectingALevelStoresItAndReadsItsBoard) {
    const auto mine = LevelCatalog::Get("level-2");
    ASSERT_TRUE(mine);
    EXPECT_FALSE(GameNavigation::SelectLevel(nullptr));
    EXPECT_FALSE(GameNavigation::SelectLevel(mine)) << "a prototype level outside developer mode";
    EXPECT_TRUE(_boards.calls.empty());

    EXPECT_TRUE(GameNavigation::SelectLevel(LevelCatalog::Vault()));
    engine::PlayerPrefs::Reset(); // read back what was saved
    EXPECT_EQ(engine::PlayerPrefs::GetString(GameNavigation::SelectionKey), "vault");
    ASSERT_EQ(_boards.calls.size(), 1u);
    EXPECT_EQ(_boards.calls[0].level, "vault");
    EXPECT_TRUE(_boards.calls[0].refresh);

    PresentationServices::SetLeaderboardSelection(nullptr);
    engine::Application::SetEditorForTests(true);
    EXPECT_TRUE(GameNavigation::SelectLevel(mine)) << "no Steam service is fine";
    EXPECT_EQ(GameNavigation::SelectedLevel(), mine);
}

TEST_F(GameNavigationTest, TheSlotIsChosenOnlyInTheMenuOutsideARunAndLoads) {
    EXPECT_FALSE(GameNavigation::SelectSaveSlot(2)) << "no menu scene loaded";
    InMenu();
    EXPECT_FALSE(GameNavigation::SelectSaveSlot(4));
    EXPECT_FALSE(GameNavigation::SelectSaveSlot(0));
    EXPECT_TRUE(GameNavigation::SelectSaveSlot(2));
    engine::PlayerPrefs::Reset();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameNavigation::SaveSlotKey), 2);

    ASSERT_TRUE(GameNavigation::Play());
    EXPECT_FALSE(GameNavigation::SelectSaveSlot(3)) << "during the load";
    FinishLoading();
    EXPECT_FALSE(GameNavigation::IsLoading());
    EXPECT_TRUE(GameNavigation::MenuRunActive());
    EXPECT_FALSE(GameNavigation::SelectSaveSlot(3)) << "inside the level";
    EXPECT_EQ(GameNavigation::SelectedSaveSlot(), 2);

    ASSERT_TRUE(GameNavigation::MainMenu());
    FinishLoading();
    EXPECT_FALSE(GameNavigation::MenuRunActive());
    EXPECT_TRUE(GameNavigation::SelectSaveSlot(3));
}

TEST_F(GameNavigationTest, ASecondPlayIsRefusedWhileTheFirstLoadRuns) {
    InMenu();
    EXPECT_TRUE(GameNavigation::Play(true));
    EXPECT_TRUE(GameNavigation::IsLoading());
    EXPECT_FALSE(GameNavigation::Play(true));
    EXPECT_FALSE(GameNavigation::MainMenu());
    EXPECT_FALSE(GameNavigation::SelectLevel(LevelCatalog::Vault()));
    EXPECT_FALSE(GameNavigation::SelectVaultRuleset("vault-1.1"));
    FinishLoading();
    EXPECT_EQ(engine::SceneManager::ActiveScene().Path(), VaultScene);
}

TEST_F(GameNavigationTest, AFreshStartIsConsumedOnce) {
    InMenu();
    ASSERT_TRUE(GameNavigation::Play(true));
    EXPECT_TRUE(GameNavigation::ConsumeFreshStart());
    EXPECT_FALSE(GameNavigation::ConsumeFreshStart());
}

TEST_F(GameNavigationTest, ALevelThatCannotBeBuiltTakesThePlayerBackToTheMenuWithTheReason) {
    engine::SceneManager::RegisterScene(
        VaultScene, [](engine::Scene&) { throw std::invalid_argument("A material needs a shader."); });
    InMenu();
    ASSERT_TRUE(GameNavigation::Play(true));
    {
        engine::LogCapture quiet;
        FinishLoading();
    }
    EXPECT_FALSE(GameNavigation::StartFresh());
    EXPECT_EQ(GameNavigation::TakeFailedLoad(), std::optional<std::string>("A material needs a shader."));
    EXPECT_EQ(GameNavigation::TakeFailedLoad(), std::nullopt) << "the notice is shown once";
    EXPECT_TRUE(GameNavigation::IsLoading()) << "on the way back to the menu";
    FinishLoading();
    EXPECT_EQ(engine::SceneManager::ActiveScene().Path(), GameNavigation::MenuScene);
    EXPECT_FALSE(GameNavigation::IsLoading());
    EXPECT_FALSE(GameNavigation::MenuRunActive());
    EXPECT_TRUE(GameNavigation::Play(false)) << "the menu works as before";
}

TEST_F(GameNavigationTest, PlayWithoutTheLevelsSceneChangesNothing) {
    engine::SceneManager::ClearRegistrations();
    EXPECT_FALSE(GameNavigation::Play(true));
    EXPECT_FALSE(GameNavigation::StartFresh());
    EXPECT_FALSE(GameNavigation::MenuRunActive());
    EXPECT_FALSE(GameNavigation::IsLoading());
    EXPECT_FALSE(GameNavigation::MainMenu());
}

TEST_F(GameNavigationTest, OnlyTheThreeVaultRulesetsAreAccepted) {
    EXPECT_EQ(GameNavigation::SelectedVaultRuleset(), "vault-1.2");
    EXPECT_TRUE(GameNavigation::SelectVaultRuleset("vault-1.1"));
    EXPECT_FALSE(GameNavigation::SelectVaultRuleset("vault-2.0"));
    EXPECT_FALSE(GameNavigation::SelectVaultRuleset(""));
    EXPECT_EQ(GameNavigation::SelectedVaultRuleset(), "vault-1.1");
    GameNavigation::Reset();
    EXPECT_EQ(GameNavigation::SelectedVaultRuleset(), "vault-1.2");
}

TEST_F(GameNavigationTest, ALevelLoadedElsewhereIsSelectedAgain) {
    LoadElsewhere(VaultScene);
    engine::PlayerPrefs::Reset();
    EXPECT_EQ(engine::PlayerPrefs::GetString(GameNavigation::SelectionKey), "vault");
    ASSERT_EQ(_boards.calls.size(), 1u);
    EXPECT_EQ(_boards.calls[0].level, "vault");
}

TEST_F(GameNavigationTest, ReturningToTheMenuRunsTimeAndFreesThePointer) {
    InMenu();
    ASSERT_TRUE(GameNavigation::Play());
    FinishLoading();
    engine::Time::setTimeScale(0.0f); // a paused level
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);

    ASSERT_TRUE(GameNavigation::MainMenu());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    engine::Time::setTimeScale(0.0f);
    FinishLoading();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::Visible());
}

TEST_F(GameNavigationTest, WithAControllerTheMenuKeepsThePointerHidden) {
    _input.controller = true;
    engine::Cursor::SetVisible(false);
    InMenu();
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);
    EXPECT_FALSE(engine::Cursor::Visible());
}

TEST_F(GameNavigationTest, TheSavesReadTheMenusChoices) {
    InMenu();
    ASSERT_TRUE(GameNavigation::SelectSaveSlot(3));
    ASSERT_TRUE(GameNavigation::SelectVaultRuleset("vault-1.0"));
    ASSERT_TRUE(GameNavigation::Play(true));
    ISaveSelection& selection = SaveServices::Selection();
    EXPECT_EQ(selection.SelectedSaveSlot(), 3);
    EXPECT_EQ(selection.SelectedVaultRuleset(), "vault-1.0");
    EXPECT_EQ(selection.SelectedLevel(), LevelCatalog::Vault());
    EXPECT_FALSE(selection.TestingSavesActive());
    EXPECT_TRUE(selection.ConsumeFreshStart());
    EXPECT_FALSE(GameNavigation::ConsumeFreshStart());
}

TEST_F(GameNavigationTest, QuittingStoresTheWindowAndEndsTheLoop) {
    Frames(3);
    GameNavigation::Quit();
    EXPECT_TRUE(engine::Application::IsQuitting());
    engine::PlayerPrefs::Reset();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowMode", -1), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowWidth"), 1280);
}

} // namespace
} // namespace velmora::test
