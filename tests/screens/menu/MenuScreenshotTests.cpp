// Draws the main-menu scene through the OpenGL back ends in a real window (under Xvfb in CI), one case per screen,
// and checks each screenshot: the coin carpet and its shade, and the glyphs of the texts each screen must show.
#include "screens/menu/MainMenuUI.h"

#include "screens/menu/SettingsPanel.h"
#include "screens/support/WindowScreenTest.h"

#include "coins/CoinAssets.h"
#include "presentation/GameNavigation.h"
#include "presentation/text/GameLocalization.h"
#include "run/BankingReceipt.h"
#include "run/GameSaveData.h"
#include "run/LevelCatalog.h"
#include "run/SaveSlots.h"
#include "scenes/MainMenuScene.h"
#include "support/ScreenshotCapture.h"
#include "support/ScreenshotPixels.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Window.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiSystem.h"
#include "engine/io/File.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace velmora::test {
namespace {

using engine::Color;
using engine::Rect;

// The content top of an 800-unit canvas and the dialogs' places on the 1280 × 800 screen.
constexpr float Top = 40.0f;
const Rect SettingsPanelRect{340.0f, 60.0f, 600.0f, 680.0f};
const Rect ControlsPanelRect{340.0f, 50.0f, 600.0f, 700.0f};
const Rect CreditsPanelRect{230.0f, 120.0f, 820.0f, 560.0f};
const Rect SlotPickerRect{280.0f, 180.0f, 720.0f, 440.0f};
const Rect BoardsRect{80.0f, 60.0f, 1120.0f, 680.0f};

bool Gold(const Color& c) {
    return c.r > 0.45f && c.g > 0.28f && c.b < 0.6f * c.r && c.r > c.b + 0.2f;
}

class MenuScreenshotTest : public WindowScreenTest {
protected:
    void SetUp() override {
        OpenWindow("Velmora menu test", 1280, 800);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        CoinAssets::Register();
        MainMenuScene::Register();
        _present = engine::PlayerLoop::AddHook(engine::FramePhase::Present, [this] {
            if (!_capture.empty()) {
                ASSERT_TRUE(engine::Window::CaptureScreenshot(_capture));
                _capture.clear();
            }
            engine::Window::SwapBuffers();
        });
    }
    void TearDown() override {
        _present.Reset();
        WindowScreenTest::TearDown();
    }

    /// Opens the menu scene over a save in slot 1 and lets the carpet settle for a few frames.
    MainMenuUI& OpenMenu() {
        GameSaveData data;
        data.levelId = "vault";
        data.skillTreeId = "vault-1.2";
        data.vaultRulesetId = "vault-1.2";
        data.money = 4200;
        data.collectedCoins = 4200;
        BankingReceipt::Seal(data, "11111111111111111111111111111111", "");
        const auto path = SaveSlots::GamePath(LevelCatalog::Vault().get(), 1);
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(engine::File::WriteAllText(path, data.ToJson()));
        EXPECT_TRUE(engine::SceneManager::LoadScene(std::string(GameNavigation::MenuScene)));
        Frames(3);
        for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootGameObjects()) {
            if (auto* menu = root->GetComponent<MainMenuUI>()) {
                return *menu;
            }
        }
        throw std::logic_error("The menu scene has no menu.");
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::PlayerLoop::RunFrame(1.0 / 60.0);
        }
    }
    static void Click(engine::Vector2 point) {
        engine::gui::GuiSystem::QueueEvent(engine::gui::Event::MouseDown(point, 0));
        engine::gui::GuiSystem::QueueEvent(engine::gui::Event::MouseUp(point, 0));
        Frames(2);
    }

    /// Renders one frame into "<name>.png" in the artifacts folder and reads it back.
    std::unique_ptr<engine::Texture2D> Shot(const std::string& name) {
        const std::filesystem::path file = ArtifactPath(name + ".png");
        _capture = file;
        Frames(1);
        return LoadScreenshot(file);
    }

    static float MeanLuminance(const engine::Texture2D& shot, const Rect& area) {
        double sum = 0.0;
        int total = 0;
        for (int y = static_cast<int>(area.YMin()); y < static_cast<int>(area.YMax()); ++y) {
            for (int x = static_cast<int>(area.XMin()); x < static_cast<int>(area.XMax()); ++x) {
                sum += Luminance(shot.GetPixel(x, shot.Height() - 1 - y));
                ++total;
            }
        }
        return static_cast<float>(sum / total);
    }
    /// Text glyphs in `area`: a fair share of pixels stands out from the area's mean brightness, but not most.
    static void ExpectGlyphs(const engine::Texture2D& shot, const Rect& area, const std::string& what) {
        const float mean = MeanLuminance(shot, area);
        const float share = Share(shot, area, [mean](const Color& c) { return std::abs(Luminance(c) - mean) > 0.25f; });
        EXPECT_GT(share, 0.03f) << what << ": no glyphs";
        EXPECT_LT(share, 0.7f) << what << ": a block, not text";
    }

private:
    engine::Subscription _present;
    std::filesystem::path _capture;
};

TEST_F(MenuScreenshotTest, TheMenuShowsTheCarpetUnderItsShadeAndTheColumnsTexts) {
    OpenMenu();
    const auto shotPicture = Shot("menu-screen");
    const engine::Texture2D& shot = *shotPicture;
    EXPECT_GT(Share(shot, Rect{480.0f, 470.0f, 330.0f, 300.0f}, Gold), 0.25f) << "gold coins where no panel is";
    // A highlight brighter than full red and green keeps its gold instead of clipping to a flat lime.
    const auto lime = [](const Color& c) { return c.r > 0.75f && c.g > c.r - 0.03f && c.b < 0.6f; };
    EXPECT_LT(Share(shot, Rect{460.0f, 440.0f, 820.0f, 360.0f}, lime), 0.002f) << "no coin turns lime";
    EXPECT_LT(MeanLuminance(shot, Rect{0.0f, 150.0f, 12.0f, 500.0f}),
              MeanLuminance(shot, Rect{630.0f, 150.0f, 12.0f, 500.0f}) * 0.7f)
        << "the shade darkens the left edge more than the middle";
    ExpectGlyphs(shot, Rect{86.0f, Top + 368.0f, 356.0f, 68.0f}, "Continue");
    ExpectGlyphs(shot, Rect{86.0f, Top + 448.0f, 356.0f, 60.0f}, "New Game");
    ExpectGlyphs(shot, Rect{86.0f, Top + 244.0f, 120.0f, 18.0f}, "SAVE SLOT");
}

TEST_F(MenuScreenshotTest, TheOfflineLeaderboardSaysRankingsAreUnavailableInsideTheBoard) {
    MainMenuUI& menu = OpenMenu();
    menu.OpenLeaderboards(nullptr);
    Frames(1);
    const auto shotPicture = Shot("menu-leaderboards");
    const engine::Texture2D& shot = *shotPicture;
    // The wide board's list area, its centre row holding the centred text.
    ExpectGlyphs(shot, Rect{BoardsRect.x + 400.0f, BoardsRect.y + 120.0f + 70.0f + 180.0f, 330.0f, 36.0f},
                 "Rankings unavailable");
    ExpectGlyphs(shot, Rect{BoardsRect.x + 76.0f, BoardsRect.y + 15.0f, 330.0f, 46.0f}, "Leaderboards");
}

TEST_F(MenuScreenshotTest, TheSettingsDialogShowsItsTabsOnThePanel) {
    OpenMenu();
    Click(engine::Vector2{200.0f, Top + 550.0f});
    const auto shotPicture = Shot("menu-settings");
    const engine::Texture2D& shot = *shotPicture;
    const float tab = (600.0f - 112.0f) / 3.0f;
    for (int i = 0; i < 3; ++i) {
        ExpectGlyphs(shot,
                     Rect{SettingsPanelRect.x + 48.0f + (tab + 8.0f) * static_cast<float>(i) + 30.0f,
                          SettingsPanelRect.y + 93.0f, tab - 60.0f, 24.0f},
                     SettingsPanel::TabNames[static_cast<std::size_t>(i)]);
    }
    // The panel's face between the language row and the buttons: the theme's dark steel, not the coins.
    const Rect face{SettingsPanelRect.x + 60.0f, SettingsPanelRect.y + 575.0f, 480.0f, 20.0f};
    EXPECT_LT(Share(shot, face, Gold), 0.02f);
    EXPECT_LT(MeanLuminance(shot, face), 0.3f);
}

TEST_F(MenuScreenshotTest, GermanVideoSettingsKeepTheApplyLabelInsideItsButton) {
    GameLocalization::SetLanguage("de");
    OpenMenu();
    Click(engine::Vector2{200.0f, Top + 550.0f});
    const float tab = (600.0f - 112.0f) / 3.0f;
    Click(
        engine::Vector2{SettingsPanelRect.x + 48.0f + (tab + 8.0f) * 2.0f + tab / 2.0f, SettingsPanelRect.y + 105.0f});
    ASSERT_EQ(SettingsPanel::CurrentTab(), SettingsPanel::Tab::Video);
    const auto shotPicture = Shot("menu-settings-video-de");
    const engine::Texture2D& shot = *shotPicture;
    // "ÜBERNEHMEN" shrinks into the button's face between its 14-unit paddings; nothing of it reaches the rim.
    const Rect apply{SettingsPanelRect.x + 452.0f, SettingsPanelRect.y + 175.0f, 100.0f, 36.0f};
    ExpectGlyphs(shot, Rect{apply.x + 14.0f, apply.y + 8.0f, apply.width - 28.0f, apply.height - 16.0f}, "Apply");
    const auto lit = [&shot](const Rect& strip) {
        return Share(shot, strip, [](const Color& c) { return Luminance(c) > 0.55f; });
    };
    EXPECT_LT(lit(Rect{apply.x + 3.0f, apply.y + 9.0f, 6.0f, apply.height - 18.0f}), 0.05f) << "left rim";
    EXPECT_LT(lit(Rect{apply.XMax() - 9.0f, apply.y + 9.0f, 6.0f, apply.height - 18.0f}), 0.05f) << "right rim";
}

TEST_F(MenuScreenshotTest, TheControlsScreenListsItsRows) {
    OpenMenu();
    Click(engine::Vector2{200.0f, Top + 550.0f});
    Click(engine::Vector2{SettingsPanelRect.x + 600.0f - 125.0f, SettingsPanelRect.y + 46.0f});
    ASSERT_TRUE(SettingsPanel::ControlsOpen());
    Frames(1);
    const auto shotPicture = Shot("menu-controls");
    const engine::Texture2D& shot = *shotPicture;
    for (int row = 0; row < 3; ++row) {
        ExpectGlyphs(shot,
                     Rect{ControlsPanelRect.x + 40.0f,
                          ControlsPanelRect.y + 199.0f + 43.0f * static_cast<float>(row) + 8.0f, 160.0f, 22.0f},
                     "row " + std::to_string(row));
    }
}

TEST_F(MenuScreenshotTest, TheCreditsEndInTheirThankYouLine) {
    MainMenuUI& menu = OpenMenu();
    Click(engine::Vector2{90.0f, 800.0f - 53.0f});
    ASSERT_TRUE(menu.CreditsOpen());
    const auto shotPicture = Shot("menu-credits");
    const engine::Texture2D& shot = *shotPicture;
    ExpectGlyphs(shot,
                 Rect{CreditsPanelRect.x + 30.0f, CreditsPanelRect.y + CreditsPanelRect.height - 55.0f, 400.0f, 24.0f},
                 "the thank-you line");
}

TEST_F(MenuScreenshotTest, TheSlotPickerShowsTheThreeSummaries) {
    MainMenuUI& menu = OpenMenu();
    Click(engine::Vector2{200.0f, Top + 281.0f});
    ASSERT_TRUE(menu.SlotPickerOpen());
    const auto shotPicture = Shot("menu-slots");
    const engine::Texture2D& shot = *shotPicture;
    for (int n = 0; n < 3; ++n) {
        ExpectGlyphs(shot,
                     Rect{SlotPickerRect.x + 36.0f, SlotPickerRect.y + 80.0f + 94.0f * static_cast<float>(n) + 40.0f,
                          200.0f, 20.0f},
                     menu.SlotSummaries()[static_cast<std::size_t>(n)]);
    }
}

} // namespace
} // namespace velmora::test
