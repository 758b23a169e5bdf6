#include "screens/menu/MenuTestFixture.h"

#include "screens/menu/MenuCanvas.h"

#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/VaultUI.h"
#include "run/SaveSlots.h"

#include "engine/io/File.h"

#include "engine/core/Log.h"

#include <cmath>
#include <stdexcept>

namespace velmora::test {
namespace {

using engine::gui::KeyCode;

class MainMenuTest : public MenuTest {
protected:
    /// A save file in the vault's slot `slot` (the menu only checks that one exists).
    static void WriteSave(int slot) {
        const auto path = SaveSlots::GamePath(LevelCatalog::Vault().get(), slot);
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::File::WriteAllText(path, "{}"));
    }
};

TEST(MenuCanvasTest, AFullHdScreenScalesByOnePointThreeFiveOntoAWideCanvas) {
    const MenuCanvas canvas = MenuCanvas::ForScreen(1920.0f, 1080.0f);
    EXPECT_NEAR(canvas.scale, 1.35f, 1e-5f);
    EXPECT_NEAR(canvas.width, 1422.2f, 0.05f);
    EXPECT_NEAR(canvas.height, 800.0f, 1e-3f);
    EXPECT_NEAR(MenuCanvas::ContentTop(canvas.height), 40.0f, 1e-3f);
}

TEST(MenuCanvasTest, AMinimisedWindowScalesByTheSmallestStepInsteadOfDividingByZero) {
    const MenuCanvas canvas = MenuCanvas::ForScreen(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(canvas.scale, 0.01f);
    EXPECT_FLOAT_EQ(canvas.width, 0.0f);
    EXPECT_TRUE(std::isfinite(canvas.height));
    EXPECT_FLOAT_EQ(MenuCanvas::ContentTop(600.0f), 18.0f);
}

TEST_F(MainMenuTest, OnAFullHdScreenTheLeaderboardsButtonStartsAtX1122) {
    engine::Window::SetResolution(1920, 1080, engine::FullScreenMode::Windowed);
    OpenMenu();
    Frame();
    const auto* label = Drawn("Leaderboards");
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->guiRect.x, 1122.2f, 0.05f);
    EXPECT_GE(label->rect.x, 1122.2f * 1.35f) << "drawn at the screen's scale";
}

TEST_F(MainMenuTest, WithoutASaveThereIsNoContinueAndNewGameStartsAtOnce) {
    MainMenuUI& menu = OpenMenu();
    Frame();
    EXPECT_EQ(Drawn("Continue"), nullptr);
    ClickText("New Game");
    Frame();
    EXPECT_FALSE(menu.ConfirmNewGameOpen());
    EXPECT_EQ(menu.Message(), "The game scene could not be loaded.") << "no vault scene is registered here";
    EXPECT_NE(Drawn("The game scene could not be loaded."), nullptr);
}

TEST_F(MainMenuTest, AVaultThatCannotBeBuiltBringsThePlayerBackToTheMenuWithTheNotice) {
    engine::SceneManager::RegisterScene(std::string(LevelCatalog::Vault()->scenePath), [](engine::Scene&) {
        throw std::invalid_argument("A material needs a shader.");
    });
    OpenMenu();
    ClickText("New Game");
    _menu = nullptr; // the menu scene goes as the vault's load begins; the way back builds a new one
    {
        engine::LogCapture quiet;
        for (int frame = 0; frame < 8 && (_menu == nullptr || GameNavigation::IsLoading()); ++frame) {
            Frame();
        }
    }
    ASSERT_EQ(engine::SceneManager::ActiveScene().Path(), GameNavigation::MenuScene);
    ASSERT_NE(_menu, nullptr);
    Frame();
    EXPECT_EQ(_menu->Message(), "The game scene could not be loaded.");
    EXPECT_NE(Drawn("The game scene could not be loaded."), nullptr);
}

TEST_F(MainMenuTest, WithASaveNewGameAsksFirstNamingTheSlotAndTheSkillTree) {
    WriteSave(2);
    MainMenuUI& menu = OpenMenu();
    ASSERT_TRUE(menu.SelectSaveSlot(2));
    menu.SelectRuleset("vault-1.1");
    Frame();
    EXPECT_NE(Drawn("Continue · v1.0"), nullptr) << "the ruleset caption of the save";
    ClickText("New Game");
    Frame();
    ASSERT_TRUE(menu.ConfirmNewGameOpen());
    EXPECT_NE(Drawn("This replaces progress in Slot 2 only.\nSkill tree: v1.1"), nullptr);
    EXPECT_FALSE(menu.Message()) << "nothing started yet";
}

TEST_F(MainMenuTest, AStartedLoadVeilsTheMenuAndHidesTheBankedLineAndRecords) {
    engine::SceneManager::RegisterScene(LevelCatalog::Vault()->scenePath,
                                        [](engine::Scene& scene) { scene.CreateGameObject("Vault"); });
    MainMenuUI& menu = OpenMenu();
    Frame();
    ASSERT_NE(Drawn("Offline player"), nullptr);
    ClickText("New Game");
    // The click's own frame draws the veil: the load runs until the next frame's scene step.
    EXPECT_TRUE(GameNavigation::IsLoading());
    EXPECT_FALSE(menu.Message());
    EXPECT_NE(Drawn("Loading…"), nullptr);
    EXPECT_EQ(Drawn("Offline player"), nullptr) << "no records panel while loading";
    EXPECT_EQ(Drawn("Offline · saved locally"), nullptr) << "no banked-coins line while loading";
    EXPECT_TRUE(GameNavigation::ConsumeFreshStart()) << "a new game";
}

TEST_F(MainMenuTest, AnOverlongSlotNameEndsInAnEllipsisThatFits) {
    MainMenuUI& menu = OpenMenu();
    SaveSlots::Rename(1, std::string(24, 'W'));
    const std::string label = menu.SlotButtonLabel(1, 356.0f);
    ASSERT_GE(label.size(), 3u);
    EXPECT_EQ(label.substr(label.size() - 3), "…");
    EXPECT_LE(LocalizedGUI::Size(VaultUI::Theme().CompactPrimary(), engine::gui::GUIContent(label)).x, 356.0f);
    EXPECT_EQ(label.rfind("Slot 1 · WWW", 0), 0u);
    SaveSlots::Rename(1, "A");
    EXPECT_EQ(menu.SlotButtonLabel(1, 356.0f), "Slot 1 · A") << "a label that fits is kept whole";
}

TEST_F(MainMenuTest, RenamingBySpacesOrAngleBracketsRemovesTheName) {
    MainMenuUI& menu = OpenMenu();
    SaveSlots::Rename(3, "Old name");
    for (const char* typed : {"   ", "<>"}) {
        menu.OpenSaveSlots();
        Frame();
        const auto* rename = Drawn("Rename");
        ASSERT_NE(rename, nullptr);
        // The third row's Rename button is 188 units below the first.
        Click(engine::Vector2{rename->rect.x + 10.0f, rename->rect.y + 188.0f + 10.0f});
        ASSERT_EQ(menu.RenameSlot(), 3);
        EXPECT_EQ(menu.SlotNameDraft(), SaveSlots::CustomName(3));
        Frame();
        InterfaceKey(KeyCode::End);
        for (int i = 0; i < 12; ++i) {
            InterfaceKey(KeyCode::Backspace);
        }
        Type(typed);
        EXPECT_EQ(menu.SlotNameDraft(), typed);
        InterfaceKey(KeyCode::Return);
        EXPECT_EQ(menu.RenameSlot(), 0);
        EXPECT_TRUE(menu.SlotPickerOpen()) << "the picker stays open behind the dialog";
        EXPECT_EQ(SaveSlots::CustomName(3), "") << typed;
        EXPECT_EQ(SaveSlots::Label(3), "Slot 3");
        Back();
        SaveSlots::Rename(3, "Old name");
    }
}

TEST_F(MainMenuTest, TypingANameAndReturnStoresItAndTheFieldStopsAtTwentyFourCharacters) {
    MainMenuUI& menu = OpenMenu();
    menu.OpenSaveSlots();
    Frame();
    ClickText("Rename");
    ASSERT_EQ(menu.RenameSlot(), 1);
    Frame();
    Type("Gold digger");
    InterfaceKey(KeyCode::Return);
    EXPECT_EQ(SaveSlots::CustomName(1), "Gold digger");
    ClickText("Rename");
    Frame();
    Type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(menu.SlotNameDraft().size(), 24u);
}

TEST_F(MainMenuTest, ARulesetIsChosenFromTheDropdown) {
    MainMenuUI& menu = OpenMenu();
    ClickText("v1.2 · Current (Recommended)   ▾");
    ASSERT_TRUE(menu.RulesetDropdownOpen());
    Frame();
    ClickText("v1.0 · Legacy");
    EXPECT_FALSE(menu.RulesetDropdownOpen());
    EXPECT_EQ(GameNavigation::SelectedVaultRuleset(), "vault-1.0");
    Frame();
    EXPECT_NE(Drawn("v1.0 · Legacy   ▾"), nullptr);
}

TEST_F(MainMenuTest, BackClosesExactlyOneThingInnermostFirst) {
    WriteSave(1);
    MainMenuUI& menu = OpenMenu();
    // Everything a pass can have open at once, opened from the outside in.
    ClickText("New Game");
    ASSERT_TRUE(menu.ConfirmNewGameOpen());
    ClickText("Cancel  [Esc]");
    ASSERT_FALSE(menu.ConfirmNewGameOpen());

    menu.OpenSaveSlots();
    Frame();
    ClickText("Rename");
    ASSERT_EQ(menu.RenameSlot(), 1);
    Back();
    EXPECT_EQ(menu.RenameSlot(), 0);
    EXPECT_TRUE(menu.SlotPickerOpen());
    Back();
    EXPECT_FALSE(menu.SlotPickerOpen());

    ClickText("v1.2 · Current (Recommended)   ▾");
    ASSERT_TRUE(menu.RulesetDropdownOpen());
    Back();
    EXPECT_FALSE(menu.RulesetDropdownOpen());

    ClickText("Credits");
    ASSERT_TRUE(menu.CreditsOpen());
    Back();
    EXPECT_FALSE(menu.CreditsOpen());

    ClickText("Leaderboards");
    ASSERT_TRUE(menu.LeaderboardsOpen());
    Back();
    EXPECT_FALSE(menu.LeaderboardsOpen());

    ClickText("Settings");
    ASSERT_TRUE(menu.SettingsOpen());
    Back();
    EXPECT_FALSE(menu.SettingsOpen());

    ClickText("New Game");
    ASSERT_TRUE(menu.ConfirmNewGameOpen());
    Back();
    EXPECT_FALSE(menu.ConfirmNewGameOpen());
}

TEST_F(MainMenuTest, TheLanguagePopupTakesBackFirst) {
    MainMenuUI& menu = OpenMenu();
    ClickText("Settings");
    ASSERT_TRUE(menu.SettingsOpen());
    Frame();
    const auto selectors = TextsReading("English   ▾");
    ASSERT_EQ(selectors.size(), 2u) << "the menu's and the dialog's";
    Click(Centre(selectors.back()));
    ASSERT_TRUE(SettingsPanel::Language().IsOpen());
    Back();
    EXPECT_FALSE(SettingsPanel::Language().IsOpen());
    EXPECT_TRUE(menu.SettingsOpen()) << "only the popup closed";
}

TEST_F(MainMenuTest, OnlyDeveloperModeListsEveryLevelInTheColumn) {
    OpenMenu();
    Frame();
    EXPECT_EQ(Drawn("LEVEL"), nullptr) << "the vault is the only release level";
    EXPECT_EQ(Drawn("The Mine"), nullptr);
    engine::Application::SetEditorForTests(true);
    Frame();
    // With the vault the skill-tree selector keeps its place, so the level list stands above the save slot.
    const auto* caption = Drawn("LEVEL");
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(caption->guiRect.x, 86.0f, 1e-3f);
    EXPECT_NEAR(caption->guiRect.y, 40.0f + 184.0f, 1e-3f);
    EXPECT_LE(caption->guiRect.y + 21.0f + 32.0f + 7.0f, Drawn("SAVE SLOT")->guiRect.y);
    ASSERT_NE(Drawn("The Vault"), nullptr);
    ClickText("The Mine");
    ASSERT_NE(GameNavigation::SelectedLevel(), nullptr);
    EXPECT_EQ(GameNavigation::SelectedLevel()->id, "level-2");
    Frame();
    EXPECT_EQ(Drawn("SKILL TREE · NEW GAME"), nullptr) << "no ruleset for the mine";
    // The mine's list takes the skill-tree selector's place: no gap in the column.
    caption = Drawn("LEVEL");
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(caption->guiRect.x, 86.0f, 1e-3f);
    EXPECT_NEAR(caption->guiRect.y, 40.0f + 304.0f, 1e-3f);
    EXPECT_NEAR(Drawn("The Mine")->guiRect.y, 40.0f + 325.0f, 1e-3f);
}

} // namespace
} // namespace velmora::test
