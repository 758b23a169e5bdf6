// Draws the heads-up display through the OpenGL back ends in a real window (under Xvfb in CI) at 1920 × 1080, one
// case per screen; the same passes recorded once give each text's rectangle to look at in the screenshot.
#include "HudTestFixture.h"

#include "screens/hud/HudAssets.h"
#include "screens/hud/VelmoraHUD.h"
#include "screens/support/RecordedInterfaceShot.h"
#include "screens/support/WindowScreenTest.h"

#include "presentation/ui/VaultTheme.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/VaultRulesets.h"
#include "support/ScreenshotPixels.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace velmora::test {
namespace {

using engine::Color;
using engine::Rect;

constexpr float Background = RecordedInterfaceShot::Background;
constexpr float Scale = 1.35f;

class HudScreenshotTest : public WindowScreenTest {
protected:
    void SetUp() override {
        OpenWindow("Velmora display test", 1920, 1080);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        _session.coinTarget = true;
        HudAssets::Register();
    }
    void TearDown() override {
        hud = nullptr;
        run = nullptr;
        WindowScreenTest::TearDown();
    }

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
        return _shot.Take(name, [this] { hud->DrawGameplayInterface(1920.0f, 1080.0f); });
    }
    Rect TextRect(std::string_view text) const { return _shot.TextRect(text); }
    Color TextColor(std::string_view text) const { return _shot.TextColor(text); }

    GameProgressManager* run = nullptr;
    VelmoraHUD* hud = nullptr;

private:
    FakeSession _session;
    RecordedInterfaceShot _shot;
};

TEST_F(HudScreenshotTest, TheOverlayShowsTheBankedTotalTheBagAtTheBottomAndAGoldCrosshairOnACoin) {
    OpenLevel(Run(4200, 12));
    const auto shotPicture = Shot("hud-overlay");
    const engine::Texture2D& shot = *shotPicture;
    ExpectGlyphsNear(shot, TextRect("4,200"), VaultTheme::Text, "the banked total");
    ExpectGlyphsNear(shot, TextRect("Bag"), VaultTheme::Text, "the bag label");
    // The bag plate sits at the bottom centre: 292 × 48 units ending 24 above the canvas bottom.
    const Rect plate{960.0f - 146.0f * Scale, 1080.0f - 72.0f * Scale, 292.0f * Scale, 48.0f * Scale};
    EXPECT_GT(Share(shot, Rect{plate.x + 20.0f, plate.y + 4.0f, plate.width - 40.0f, 6.0f},
                    [](const Color& c) {
                        return !Near(c, Color{Background, Background, Background, 1.0f}, 0.08f);
                    }),
              0.9f)
        << "the plate covers the bottom centre";
    const Color centre = TopDownPixel(shot, 960.0f, 540.0f);
    EXPECT_TRUE(Near(centre, VaultTheme::Gold, 0.12f)) << centre.r << " " << centre.g << " " << centre.b;
}

TEST_F(HudScreenshotTest, ThePauseScreenShowsItsTitleOnTheAccentedPanelOverTheDim) {
    OpenLevel(Run(4200, 0));
    hud->PauseSessionForExternalUI();
    const auto shotPicture = Shot("hud-pause");
    const engine::Texture2D& shot = *shotPicture;
    ExpectGlyphsNear(shot, TextRect("Paused"), VaultTheme::Text, "Paused");
    const Color dim = TopDownPixel(shot, 40.0f, 540.0f);
    const float expected = Background * (1.0f - VaultTheme::Overlay.a) + VaultTheme::Overlay.r * VaultTheme::Overlay.a;
    EXPECT_NEAR(dim.r, expected, 0.04f) << "the overlay dims the game outside the panel";
    // Inside the panel between its rules, the theme's panel face.
    const float left = 960.0f - 230.0f * Scale;
    const float top = 540.0f - 243.0f * Scale;
    const Color face = TopDownPixel(shot, left + 20.0f * Scale, top + 262.0f * Scale);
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
    ExpectGlyphsNear(shot, TextRect("Every last coin."), VaultTheme::Text, "the headline");
    ExpectGlyphsNear(shot, TextRect("01:02:03.001"), VaultTheme::GoldLight, "the completion time");
    EXPECT_TRUE(Near(TextColor("01:02:03.001"), VaultTheme::GoldLight, 0.01f));
    ASSERT_TRUE(hud->CompletionIssue().has_value());
    ExpectGlyphsNear(shot, TextRect("NOT SUBMITTED TO LEADERBOARDS"), VaultTheme::Danger, "the issue's heading");
}

TEST_F(HudScreenshotTest, TheLeaveConfirmationAsksBeforeReturningToTheMenu) {
    OpenLevel(Run(4200, 0));
    hud->PauseSessionForExternalUI();
    hud->EditScreens().Edit().leaveConfirmation = true;
    const auto shotPicture = Shot("hud-leave");
    const engine::Texture2D& shot = *shotPicture;
    ExpectGlyphsNear(shot, TextRect("Return to the main menu?"), VaultTheme::Text, "the question");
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
    ExpectGlyphsNear(shot, TextRect("Ruroz cargo lift"), VaultTheme::Text, "the lift's title");
}

} // namespace
} // namespace velmora::test
