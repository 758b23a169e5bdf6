// Draws the heads-up display through the OpenGL back ends in a real window (under Xvfb in CI) at 1920 × 1080, one
// case per screen; the same passes recorded once give each text's rectangle to look at in the screenshot.
#include "HudTestFixture.h"

#include "screens/hud/HudAssets.h"
#include "screens/hud/IGameplayHudSession.h"
#include "screens/hud/VelmoraHUD.h"
#include "screens/menu/SettingsPanel.h"

#include "input/GameInput.h"
#include "input/GameMenuInput.h"
#include "presentation/GameNavigation.h"
#include "presentation/PresentationServices.h"
#include "presentation/PresentationSettings.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/art/InterfaceAssets.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/SaveServices.h"
#include "run/VaultRulesets.h"
#include "support/ScreenshotCapture.h"
#include "support/TempDir.h"
#include "vault/ICargoElevator.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace velmora::test {
namespace {

using engine::Color;
using engine::Rect;
using engine::gui::GuiDrawnKind;

constexpr float Background = 0.42f;
constexpr float Scale = 1.35f;

float Luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
bool Near(const Color& a, const Color& b, float tolerance) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

class HudScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs a display; CTest runs it under xvfb-run";
        }
        _data = std::make_unique<TempDir>();
        setenv("VELMORA_DATA_DIR", _data->Path().c_str(), 1);
        ResetAll();
        _session.coinTarget = true;
        ASSERT_TRUE(engine::Window::Open("Velmora display test", 1920, 1080));
        engine::InputSystem::Initialize();
        ASSERT_TRUE(engine::RenderSystem::Start());
        ASSERT_TRUE(engine::gui::GuiSystem::Start());
        GameInput::Ensure();
        GameMenuInput::Register();
        InterfaceAssets::Register();
        HudAssets::Register();
    }
    void TearDown() override {
        hud = nullptr;
        run = nullptr;
        ResetAll();
        engine::RenderSystem::Shutdown();
        engine::gui::GuiSystem::Shutdown();
        engine::Window::Close();
        _data.reset();
    }

    static void ResetAll() { ResetHudTestState(); }

    /// A level with a run state restored from `data` and the display wired to the aimed session, or as in the
    /// vault without one.
    void OpenLevel(const GameSaveData& data, bool session = true) {
        engine::SceneManager::RegisterScene("Scenes/HudShot", [this, data, session](engine::Scene& scene) {
            run = &scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
            run->ConfigureLevel(LevelCatalog::Vault());
            run->Restore(data);
            hud = &scene.CreateGameObject("HUD").AddComponent<VelmoraHUD>();
            if (session) {
                hud->InitializeSession(run, nullptr, &_session);
            } else {
                hud->Initialize(run, nullptr, nullptr, nullptr, nullptr);
            }
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/HudShot"));
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
    }
    static GameSaveData Run(int banked, int carried) {
        GameSaveData data;
        data.collectedCoins = banked + carried;
        data.money = banked;
        data.carriedCoins = carried;
        data.vaultRulesetId = "vault-1.2";
        data.skillTreeId = VaultRulesets::TreeId("vault-1.2");
        return data;
    }

    /// Records the display's passes, then draws them in the window into "<name>.png" and reads it back.
    std::unique_ptr<engine::Texture2D> Shot(const std::string& name) {
        const auto draw = [this] { hud->DrawGameplayInterface(1920.0f, 1080.0f); };
        engine::gui::Event layout = engine::gui::Event::Layout(engine::Vector2{-1.0f, -1.0f});
        engine::gui::GuiSystem::RunPass(layout, draw, nullptr);
        _painted.Clear();
        engine::gui::Event repaint = engine::gui::Event::Repaint(engine::Vector2{-1.0f, -1.0f});
        engine::gui::GuiSystem::RunPass(repaint, draw, &_painted);

        engine::Window::Clear(Background, Background, Background);
        engine::gui::GuiSystem::RunGuiPhase();
        return CaptureWindow(name + ".png");
    }
    /// The rectangle on screen of the first recorded text reading `text`.
    Rect TextRect(std::string_view text) const {
        for (const auto& item : _painted.Items()) {
            if (item.kind == GuiDrawnKind::Text && item.text == text) {
                return item.rect;
            }
        }
        ADD_FAILURE() << "no text \"" << text << "\" was drawn";
        return Rect{0.0f, 0.0f, 0.0f, 0.0f};
    }
    /// The recorded colour of the first text reading `text`.
    Color TextColor(std::string_view text) const {
        for (const auto& item : _painted.Items()) {
            if (item.kind == GuiDrawnKind::Text && item.text == text) {
                return item.runs.empty() ? item.color : item.runs.front().color;
            }
        }
        return Color{};
    }
    static Color Pixel(const engine::Texture2D& shot, float x, float y) {
        return shot.GetPixel(static_cast<int>(x), shot.Height() - 1 - static_cast<int>(y));
    }
    static float Share(const engine::Texture2D& shot, const Rect& area, const std::function<bool(const Color&)>& test) {
        int count = 0;
        int total = 0;
        for (int y = static_cast<int>(area.YMin()); y < static_cast<int>(area.YMax()); ++y) {
            for (int x = static_cast<int>(area.XMin()); x < static_cast<int>(area.XMax()); ++x) {
                count += test(shot.GetPixel(x, shot.Height() - 1 - y)) ? 1 : 0;
                ++total;
            }
        }
        return total > 0 ? static_cast<float>(count) / static_cast<float>(total) : 0.0f;
    }
    /// Glyphs inside `area`: pixels near `color` make up a fair share of it, but not most.
    static void ExpectGlyphs(const engine::Texture2D& shot, const Rect& area, const Color& color, const char* what) {
        const float share = Share(shot, area, [&](const Color& c) { return Near(c, color, 0.2f); });
        EXPECT_GT(share, 0.04f) << what << ": no glyphs in its rectangle";
        EXPECT_LT(share, 0.75f) << what << ": a block, not text";
    }

    GameProgressManager* run = nullptr;
    VelmoraHUD* hud = nullptr;

private:
    std::unique_ptr<TempDir> _data;
    FakeSession _session;
    engine::gui::GuiDrawList _painted;
};

TEST_F(HudScreenshotTest, TheOverlayShowsTheBankedTotalTheBagAtTheBottomAndAGoldCrosshairOnACoin) {
    OpenLevel(Run(4200, 12));
    const auto shotPicture = Shot("hud-overlay");
    const engine::Texture2D& shot = *shotPicture;
    ExpectGlyphs(shot, TextRect("4,200"), VaultTheme::Text, "the banked total");
    ExpectGlyphs(shot, TextRect("Bag"), VaultTheme::Text, "the bag label");
    // The bag plate sits at the bottom centre: 292 × 48 units ending 24 above the canvas bottom.
    const Rect plate{960.0f - 146.0f * Scale, 1080.0f - 72.0f * Scale, 292.0f * Scale, 48.0f * Scale};
    EXPECT_GT(Share(shot, Rect{plate.x + 20.0f, plate.y + 4.0f, plate.width - 40.0f, 6.0f},
                    [](const Color& c) {
                        return !Near(c, Color{Background, Background, Background, 1.0f}, 0.08f);
                    }),
              0.9f)
        << "the plate covers the bottom centre";
    const Color centre = Pixel(shot, 960.0f, 540.0f);
    EXPECT_TRUE(Near(centre, VaultTheme::Gold, 0.12f)) << centre.r << " " << centre.g << " " << centre.b;
}

TEST_F(HudScreenshotTest, ThePauseScreenShowsItsTitleOnTheAccentedPanelOverTheDim) {
    OpenLevel(Run(4200, 0));
    hud->PauseSessionForExternalUI();
    const auto shotPicture = Shot("hud-pause");
    const engine::Texture2D& shot = *shotPicture;
    ExpectGlyphs(shot, TextRect("Paused"), VaultTheme::Text, "Paused");
    const Color dim = Pixel(shot, 40.0f, 540.0f);
    const float expected = Background * (1.0f - VaultTheme::Overlay.a) + VaultTheme::Overlay.r * VaultTheme::Overlay.a;
    EXPECT_NEAR(dim.r, expected, 0.04f) << "the overlay dims the game outside the panel";
    // Inside the panel between its rules, the theme's panel face.
    const float left = 960.0f - 230.0f * Scale;
    const float top = 540.0f - 243.0f * Scale;
    const Color face = Pixel(shot, left + 20.0f * Scale, top + 262.0f * Scale);
    EXPECT_FALSE(Near(face, dim, 0.02f)) << "the panel is drawn over the dim";
    EXPECT_LT(Luminance(face), 0.35f);
}

TEST_F(HudScreenshotTest, TheResultsShowTheHeadlineTheTimeInLightGoldAndTheIssueInDanger) {
    GameSaveData data = Run(1000000, 0);
    data.exactPlayTimeSeconds = 3723.0004;
    data.rankingEligible = false;
    OpenLevel(data, false);
    ASSERT_TRUE(hud->Screens().State().completionOpen);
    const auto shotPicture = Shot("hud-results");
    const engine::Texture2D& shot = *shotPicture;
    ExpectGlyphs(shot, TextRect("Every last coin."), VaultTheme::Text, "the headline");
    ExpectGlyphs(shot, TextRect("01:02:03.001"), VaultTheme::GoldLight, "the completion time");
    EXPECT_TRUE(Near(TextColor("01:02:03.001"), VaultTheme::GoldLight, 0.01f));
    ASSERT_TRUE(hud->CompletionIssue().has_value());
    ExpectGlyphs(shot, TextRect("NOT SUBMITTED TO LEADERBOARDS"), VaultTheme::Danger, "the issue's heading");
}

TEST_F(HudScreenshotTest, TheLeaveConfirmationAsksBeforeReturningToTheMenu) {
    OpenLevel(Run(4200, 0));
    hud->PauseSessionForExternalUI();
    hud->EditScreens().Edit().leaveConfirmation = true;
    const auto shotPicture = Shot("hud-leave");
    const engine::Texture2D& shot = *shotPicture;
    ExpectGlyphs(shot, TextRect("Return to the main menu?"), VaultTheme::Text, "the question");
}

TEST_F(HudScreenshotTest, TheLiftPanelListsItsLayersFromTheTop) {
    OpenLevel(Run(4200, 0));
    FakeLift lift;
    lift.authorized = {true, true, true, false};
    lift.accessible = {true, true, true, true};
    lift.floor = 2;
    hud->OpenCargoElevator(&lift);
    const auto shotPicture = Shot("hud-lift");
    const engine::Texture2D& shot = *shotPicture;
    EXPECT_LT(TextRect("Layer 3 · Not authorized").y, TextRect("Layer 0").y);
    ExpectGlyphs(shot, TextRect("Ruroz cargo lift"), VaultTheme::Text, "the lift's title");
}

} // namespace
} // namespace velmora::test
