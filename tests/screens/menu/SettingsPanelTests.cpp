#include "screens/menu/MenuTestFixture.h"

#include "input/touch/MobileVideoSettings.h"
#include "presentation/audio/GameAudio.h"
#include "run/SaveSlots.h"

namespace velmora::test {
namespace {

class SettingsPanelTest : public MenuTest {
protected:
    /// The menu with the settings dialog open on General.
    MainMenuUI& OpenSettings() {
        MainMenuUI& menu = OpenMenu();
        ClickText("Settings");
        Frame();
        EXPECT_TRUE(menu.SettingsOpen());
        return menu;
    }
};

TEST(SettingsVolumeTextTest, VolumesReadAsWholePercentsRoundedHalfToEven) {
    const struct {
        float volume;
        const char* shown;
    } cases[] = {{0.125f, "12%"}, {0.375f, "38%"}, {0.0f, "0%"}, {1.0f, "100%"}, {0.7f, "70%"}, {0.18f, "18%"}};
    for (const auto& row : cases) {
        EXPECT_EQ(SettingsPanel::VolumeText(row.volume), row.shown) << row.volume;
    }
}

TEST_F(SettingsPanelTest, TheTabsShowTheirPages) {
    OpenSettings();
    EXPECT_NE(Drawn("MOUSE SENSITIVITY"), nullptr);
    EXPECT_NE(Drawn("1.00×"), nullptr);
    ClickText("Sound");
    Frame();
    EXPECT_EQ(SettingsPanel::CurrentTab(), SettingsPanel::Tab::Sound);
    for (const char* caption : {"MASTER", "MUSIC", "EFFECTS", "CHUTES"}) {
        EXPECT_NE(Drawn(caption), nullptr) << caption;
    }
    EXPECT_NE(Drawn("70%"), nullptr);
    ClickText("Video");
    Frame();
    EXPECT_EQ(SettingsPanel::CurrentTab(), SettingsPanel::Tab::Video);
    EXPECT_NE(Drawn("WINDOW MODE"), nullptr);
    EXPECT_EQ(Drawn("Fullscreen"), nullptr) << "no exclusive full screen on Linux";
    for (const char* shadow : {"Off", "Low", "Medium", "High"}) {
        EXPECT_NE(Drawn(shadow), nullptr) << shadow;
    }
}

TEST_F(SettingsPanelTest, ResetRestoresTheVolumesAndThePresentationDefaults) {
    OpenSettings();
    SettingsPanel::SetVolume(GameAudio::MasterVolumeKey, 0.2f, nullptr);
    SettingsPanel::SetVolume(GameAudio::MusicVolumeKey, 0.9f, nullptr);
    SettingsPanel::SetVolume(GameAudio::EffectsVolumeKey, 0.1f, nullptr);
    SettingsPanel::SetVolume(GameAudio::ChuteVolumeKey, 0.3f, nullptr);
    PresentationSettings::SetLookMultiplier(2.0f);
    PresentationSettings::SetVSync(true);
    ClickText("Reset settings");
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(GameAudio::MasterVolumeKey), 0.7f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(GameAudio::MusicVolumeKey), 0.18f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(GameAudio::EffectsVolumeKey), 0.8f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(GameAudio::ChuteVolumeKey), 1.0f);
    EXPECT_FLOAT_EQ(PresentationSettings::LookMultiplier(), 1.0f);
    EXPECT_FALSE(PresentationSettings::VSync());
}

TEST_F(SettingsPanelTest, VSyncOnReadsVSyncActiveAndOffShowsTheCapAgain) {
    OpenSettings();
    ClickText("Video");
    PresentationSettings::SetVSync(true);
    Frame();
    EXPECT_NE(Drawn("VSync active"), nullptr);
    PresentationSettings::SetVSync(false);
    Frame();
    EXPECT_EQ(Drawn("VSync active"), nullptr);
    EXPECT_NE(Drawn("90 FPS"), nullptr);
}

TEST_F(SettingsPanelTest, APreviewCountsDownFromFifteenAndRevertsByItself) {
    OpenSettings();
    PresentationSettings::SetWindowMode(engine::FullScreenMode::Windowed);
    Frames(3);
    const auto options = PresentationSettings::ResolutionOptions();
    const engine::Vector2Int current = PresentationSettings::DisplayResolution();
    engine::Vector2Int other = current;
    for (const auto& option : options) {
        if (option != current) {
            other = option;
            break;
        }
    }
    ASSERT_NE(other, current) << "the virtual display offers more than one size";
    PresentationSettings::PreviewResolution(other);
    Frame();
    ASSERT_TRUE(PresentationSettings::DisplayChangePending());
    EXPECT_EQ(SettingsPanel::NavigationScope(), "video-confirm");
    EXPECT_NE(Drawn(std::to_string(other.x) + " × " + std::to_string(other.y) + "\nReverting in 15 seconds."), nullptr);
    Frames(60 * 5);
    EXPECT_NE(Drawn(std::to_string(other.x) + " × " + std::to_string(other.y) + "\nReverting in 10 seconds."), nullptr);
    Frames(60 * 10 + 2);
    EXPECT_FALSE(PresentationSettings::DisplayChangePending()) << "reverted at 0";
    EXPECT_EQ(PresentationSettings::DisplayResolution(), current);
}

TEST_F(SettingsPanelTest, BackOnThePreviewRevertsAtOnce) {
    MainMenuUI& menu = OpenSettings();
    PresentationSettings::SetWindowMode(engine::FullScreenMode::Windowed);
    Frames(3);
    const engine::Vector2Int current = PresentationSettings::DisplayResolution();
    for (const auto& option : PresentationSettings::ResolutionOptions()) {
        if (option != current) {
            PresentationSettings::PreviewResolution(option);
            break;
        }
    }
    Frame();
    ASSERT_TRUE(PresentationSettings::DisplayChangePending());
    Back();
    EXPECT_FALSE(PresentationSettings::DisplayChangePending());
    EXPECT_TRUE(menu.SettingsOpen()) << "Back spent on the preview";
}

TEST_F(SettingsPanelTest, BackInsideTheDialogClosesThePopupThenTheControlsThenTheDialog) {
    MainMenuUI& menu = OpenSettings();
    ClickText("Controls");
    ASSERT_TRUE(SettingsPanel::ControlsOpen());
    Frame();
    ClickText("Reset all bindings");
    ASSERT_TRUE(ControlsPanel::ResetOpen());
    EXPECT_EQ(SettingsPanel::Height(), 700.0f);
    Back();
    EXPECT_FALSE(ControlsPanel::ResetOpen());
    EXPECT_TRUE(SettingsPanel::ControlsOpen());
    Back();
    EXPECT_FALSE(SettingsPanel::ControlsOpen());
    EXPECT_TRUE(menu.SettingsOpen());
    EXPECT_EQ(SettingsPanel::Height(), 680.0f);
    Back();
    EXPECT_FALSE(menu.SettingsOpen());
    EXPECT_EQ(SettingsPanel::CurrentTab(), SettingsPanel::Tab::General) << "flushed";
}

TEST_F(SettingsPanelTest, BackClickedInTheDialogClosesIt) {
    MainMenuUI& menu = OpenSettings();
    ClickText("Sound");
    const auto backs = TextsReading("Back  [Esc]");
    ASSERT_FALSE(backs.empty());
    Click(Centre(backs.back()));
    EXPECT_FALSE(menu.SettingsOpen());
    EXPECT_EQ(SettingsPanel::CurrentTab(), SettingsPanel::Tab::General);
}

TEST_F(SettingsPanelTest, ACheckBoxFlipsItsSettingAndSettingsAndSlotNamesSurviveARestart) {
    OpenSettings();
    ClickText("Show timer");
    EXPECT_TRUE(PresentationSettings::ShowRunTimer());
    SettingsPanel::SetVolume(GameAudio::MusicVolumeKey, 0.4f, nullptr);
    SaveSlots::Rename(2, "Second try");
    SettingsPanel::Flush();
    engine::PlayerPrefs::Reset();
    PresentationSettings::ResetStatics();
    EXPECT_TRUE(PresentationSettings::ShowRunTimer());
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(GameAudio::MusicVolumeKey), 0.4f);
    EXPECT_EQ(SaveSlots::CustomName(2), "Second try");
}

TEST_F(SettingsPanelTest, ThePhoneResetAlsoResetsTouchLookQualityAndFrameRate) {
    struct Recorder final : MobileVideoSettings::Target {
        void SetQuality(int value, bool save) override { quality = save ? value : -2; }
        void SetFPS(int value, bool save) override { fps = save ? value : -2; }
        int quality = -1;
        int fps = -1;
    } phone;
    MobileVideoSettings::Bind(&phone);
    engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
    OpenSettings();
    engine::PlayerPrefs::SetFloat(SettingsPanel::TouchLookKey, 2.0f);
    EXPECT_EQ(Drawn("Controls"), nullptr) << "no controls screen on the phone";
    EXPECT_NE(Drawn("自定义按键布局"), nullptr);
    ClickText("Reset settings");
    MobileVideoSettings::Bind(nullptr);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(SettingsPanel::TouchLookKey), 1.0f);
    EXPECT_EQ(phone.quality, 0);
    EXPECT_EQ(phone.fps, 30);
}

} // namespace
} // namespace velmora::test
