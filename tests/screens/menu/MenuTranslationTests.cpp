#include "screens/menu/MenuTestFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// Every English text the menu, the credits, the settings dialog and the controls screen show, as the code writes
// it (font and game names stay as they are).
const std::vector<std::string> MenuTexts = {
    "SAVE SLOT",
    "SKILL TREE · NEW GAME",
    "Current (Recommended)",
    "Legacy",
    "LEVEL",
    "Continue",
    "New Game",
    "Settings",
    "Quit Game",
    "Credits",
    "Leaderboards",
    "Language",
    "Version",
    "Loading…",
    "The game scene could not be loaded.",
    "Save slots",
    "Rename",
    "Back  [Esc]",
    "Rename {0}",
    "Slot name (optional)",
    "Cancel  [Esc]",
    "Save name",
    "Start a new game?",
    "This replaces progress in {0} only.",
    "Skill tree:",
    "Total banked:",
    "Lifetime coins banked across all runs",
    "Saved run belongs to another account",
    "Loading banking history…",
    "LOCAL PLAY",
    "YOUR PERSONAL BESTS",
    "Top hoarders",
    "Fastest runs",
    "Rounded down to whole thousands.",
    "Refresh",
    "ARCHIVED",
    "FRIENDS",
    "GLOBAL",
    "Refresh failed",
    "TOP 10",
    "INVALID HIDDEN",
    "TOP 1,000",
    "TOP 100",
    "RANK",
    "PLAYER",
    "COINS BANKED",
    "TIME",
    "Invalid scores hidden",
    "No banked totals yet",
    "No times yet",
    "Rankings unavailable",
    "YOU  ·  Global #{0:N0}",
    "YOU ·",
    "Built with",
    "Designed, written and built by the Velmora team. Every sound, picture, coin and tune in the game is made in code.",
    "SDL2 and Bullet Physics (zlib licence), OpenAL Soft and libsndfile (LGPL 2.1), FreeType (FreeType licence), "
    "HarfBuzz, libepoxy, GLM, nlohmann/json and libdeflate (MIT), PCRE2 (BSD), zlib (zlib licence), OpenSSL (Apache "
    "2.0) and stb (public domain).",
    "Interface text. Font family by the Indian Type Foundry, under the SIL Open Font License 1.1.",
    "Titles and buttons. Font family by Vernon Adams, under the SIL Open Font License 1.1.",
    "Cyrillic text. Font family by Vernon Adams and contributors, under the SIL Open Font License 1.1.",
    "Chinese text. Font family by Google and Adobe, under the SIL Open Font License 1.1.",
    "Symbols and fallback text. Font family by the DejaVu fonts team, based on Bitstream Vera.",
    "Font source",
    "Licence",
    "Thank you to the creators whose work is included here.",
    "General",
    "Sound",
    "Video",
    "Reset settings",
    "Controls",
    "MOUSE SENSITIVITY",
    "CONTROLLER SENSITIVITY",
    "Invert vertical look",
    "On",
    "Off",
    "Show timer",
    "Allow background play",
    "Automation and the run timer continue while you use other windows.",
    "MASTER",
    "MUSIC",
    "EFFECTS",
    "CHUTES",
    "RESOLUTION",
    "Apply",
    "Borderless uses the desktop resolution.",
    "WINDOW MODE",
    "Windowed",
    "Borderless windowed",
    "Fullscreen",
    "VSync",
    "Maximum frame rate",
    "VSync active",
    "Render scale",
    "SHADOW QUALITY",
    "Low",
    "Medium",
    "High",
    "Keep this resolution?",
    "{0} × {1}\nReverting in {2} seconds.",
    "Revert  [Esc]",
    "Keep",
    "Keyboard & mouse",
    "Controller",
    "Gameplay",
    "Menus & skill tree",
    "Change",
    "Changes save automatically. Mouse pointer and wheel remain available.",
    "Reset all bindings",
    "Move a stick or D-pad",
    "Press a controller button",
    "Press a key",
    "Press a key or mouse button",
    "Cancel [{0}s]",
    "Input already used",
    "is used by",
    "Swap the inputs, keep both actions on this input, or cancel.",
    "These controls need different inputs. Swap them or cancel.",
    "Swap",
    "Use anyway",
    "Cancel",
    "Reset controls?",
    "Restore default gameplay and menu bindings for keyboard, mouse, and controller?",
    "Reset"};

class MenuTranslationTest : public MenuTest {};

TEST_F(MenuTranslationTest, EveryMenuTextIsTranslatedInEveryLanguage) {
    for (const char* language : {"de", "ru", "zh-Hans"}) {
        GameLocalization::SetLanguage(language);
        for (const std::string& text : MenuTexts) {
            EXPECT_NE(GameLocalization::Text(text), text) << language << " does not translate \"" << text << "\"";
        }
    }
}

TEST_F(MenuTranslationTest, TheCreditTextsAreAmongThem) {
    for (const auto& credit : CreditsPanel::Credits()) {
        EXPECT_NE(std::find(MenuTexts.begin(), MenuTexts.end(), credit.Text), MenuTexts.end()) << credit.Title;
    }
}

TEST_F(MenuTranslationTest, EveryShownTextChangesInTheFrameAfterALanguageSwitch) {
    GameLocalization::SetLanguage("de");
    OpenMenu();
    Frames(3);
    GameLocalization::SetLanguage("zh-Hans");
    Frame();
    std::vector<std::string> next = Texts();
    // Past the menu's slower refreshes (the banked total every 2 s), nothing shown differs any more.
    Frames(180);
    std::vector<std::string> later = Texts();
    std::sort(next.begin(), next.end());
    std::sort(later.begin(), later.end());
    EXPECT_EQ(next, later);
    EXPECT_NE(std::find(next.begin(), next.end(), GameLocalization::Text("Total banked:") + " 0"), next.end());
}

} // namespace
} // namespace velmora::test
