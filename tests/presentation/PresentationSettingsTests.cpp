// The presentation preferences: validation of stored values, the frame rate, the focus rules and the video
// preferences on their private render-pipeline copy.
#include "PresentationTestFixture.h"

#include <cmath>

namespace velmora::test {
namespace {

using engine::RenderPipelineSettings;

class PresentationSettingsTest : public PresentationTest {};

TEST_F(PresentationSettingsTest, ARenderScaleRoundsToFivesWithinItsPlatformsRange) {
    const struct {
        int stored;
        int desktop;
        int phone;
    } cases[] = {{52, 50, 50}, {53, 55, 55}, {7, 50, 10}, {200, 150, 150}, {100, 100, 100}};
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetInt("presentation.renderScale", c.stored);
        engine::Application::SetPlatformForTests(engine::RuntimePlatform::LinuxPlayer);
        EXPECT_EQ(PresentationSettings::RenderScalePercent(), c.desktop) << "stored " << c.stored;
        engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
        EXPECT_EQ(PresentationSettings::RenderScalePercent(), c.phone) << "stored " << c.stored << " on the phone";
    }
    engine::Application::SetPlatformForTests(engine::RuntimePlatform::LinuxPlayer);
    PresentationSettings::SetRenderScalePercent(123);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.renderScale"), 125);
}

TEST_F(PresentationSettingsTest, AFrameCapOutsideTheOptionsIsNinety) {
    PresentationSettings::SetMaxFrameRate(75);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.maxFrameRate"), 90);
    engine::PlayerPrefs::SetInt("presentation.maxFrameRate", 144);
    EXPECT_EQ(PresentationSettings::MaxFrameRate(), 144);
    engine::PlayerPrefs::SetInt("presentation.maxFrameRate", 100);
    EXPECT_EQ(PresentationSettings::MaxFrameRate(), 90);
}

TEST_F(PresentationSettingsTest, TheFrameCapHoldsWithoutVerticalSyncOnly) {
    PresentationSettings::ApplyFrameRate();
    EXPECT_FALSE(engine::FrameRate::VSync());
    EXPECT_EQ(engine::FrameRate::Target(), 90);
    PresentationSettings::SetMaxFrameRate(144);
    EXPECT_EQ(engine::FrameRate::Target(), 144);
    PresentationSettings::SetVSync(true);
    EXPECT_TRUE(engine::FrameRate::VSync());
    EXPECT_EQ(engine::FrameRate::Target(), 0);

    engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
    PresentationSettings::ApplyFrameRate();
    EXPECT_FALSE(engine::FrameRate::VSync());
    EXPECT_EQ(engine::FrameRate::Target(), 30);
    engine::PlayerPrefs::SetInt("mobile.targetFPS", 60);
    PresentationSettings::ApplyFrameRate();
    EXPECT_EQ(engine::FrameRate::Target(), 60);
}

TEST_F(PresentationSettingsTest, TheLookMultiplierIsClampedAndAnEqualValueChangesNothing) {
    PresentationSettings::SetLookMultiplier(3.0f);
    EXPECT_EQ(PresentationSettings::LookMultiplier(), 2.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("presentation.look"), 2.5f);
    PresentationSettings::SetControllerLookMultiplier(0.1f);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("presentation.controllerLook"), 0.25f);
    PresentationSettings::Flush();

    // A window request makes the next flush store no window state, so it saves only what the setters marked.
    const auto flushSaves = [](float look) {
        PresentationSettings::SetWindowMode(engine::FullScreenMode::Windowed);
        PresentationSettings::SetLookMultiplier(look);
        engine::PlayerPrefs::SetString("probe", "unsaved");
        PresentationSettings::Flush();
        engine::PlayerPrefs::Reset();
        return engine::PlayerPrefs::HasKey("probe");
    };
    EXPECT_FALSE(flushSaves(2.5f));
    EXPECT_TRUE(flushSaves(1.0f));
    EXPECT_EQ(PresentationSettings::LookMultiplier(), 1.0f);
}

TEST_F(PresentationSettingsTest, StoredLookValuesAreReadOnceAndValidated) {
    engine::PlayerPrefs::SetFloat("presentation.look", 9.0f);
    engine::PlayerPrefs::SetInt("presentation.invert", 2);
    engine::PlayerPrefs::SetInt("presentation.motion", 0);
    EXPECT_EQ(PresentationSettings::LookMultiplier(), 2.5f);
    EXPECT_FALSE(PresentationSettings::InvertLook()) << "only 1 reads as on";
    EXPECT_FALSE(PresentationSettings::ToolMotion());
    EXPECT_TRUE(PresentationSettings::AmbientDust());
    engine::PlayerPrefs::SetInt("presentation.motion", 1);
    EXPECT_FALSE(PresentationSettings::ToolMotion()) << "cached after the first read";
}

TEST_F(PresentationSettingsTest, TheSimulationRunsWithoutFocusOnlyWithBackgroundPlay) {
    PresentationSettings::EnableBackgroundCallbacks();
    EXPECT_TRUE(engine::Application::RunInBackground());
    engine::Application::NotifyFocus(false);
    EXPECT_FALSE(PresentationSettings::WindowHasFocus());
    EXPECT_FALSE(PresentationSettings::SimulationHasFocus());
    EXPECT_FALSE(RunServices::SimulationFocus().SimulationHasFocus());
    engine::PlayerPrefs::SetInt("presentation.allowBackgroundPlay", 1);
    EXPECT_TRUE(PresentationSettings::SimulationHasFocus());
    EXPECT_TRUE(RunServices::SimulationFocus().SimulationHasFocus());
    engine::Application::NotifyFocus(true);
}

TEST_F(PresentationSettingsTest, TheRunStateSeesTheScenesFlowLoading) {
    PresentationSettings::EnableBackgroundCallbacks();
    engine::SceneManager::RegisterScene(std::string(GameNavigation::MenuScene), [](engine::Scene&) {});
    EXPECT_FALSE(RunServices::SimulationFocus().IsSceneLoading());
    ASSERT_TRUE(GameNavigation::MainMenu());
    EXPECT_TRUE(RunServices::SimulationFocus().IsSceneLoading());
    Frames(3);
    EXPECT_FALSE(RunServices::SimulationFocus().IsSceneLoading());
}

TEST_F(PresentationSettingsTest, ThePhoneNeverRunsInTheBackground) {
    engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
    PresentationSettings::EnableBackgroundCallbacks();
    EXPECT_FALSE(engine::Application::RunInBackground());
}

struct ShadowRow {
    VideoShadowQuality quality;
    int mainMap;
    int otherMaps;
    int cascades;
    float distance;
};

void ExpectShadows(const RenderPipelineSettings& settings, const ShadowRow& row) {
    SCOPED_TRACE(static_cast<int>(row.quality));
    EXPECT_EQ(settings.mainLightShadowmapResolution, row.mainMap);
    EXPECT_EQ(settings.additionalLightsShadowmapResolution, row.otherMaps);
    EXPECT_EQ(settings.shadowCascadeCount, row.cascades);
    EXPECT_EQ(settings.shadowDistance, row.distance);
}

TEST_F(PresentationSettingsTest, ShadowQualityCapsTheBaselineOnAPrivateCopy) {
    auto ultra = std::make_shared<RenderPipelineSettings>();
    ultra->name = "Ultra";
    ultra->mainLightShadowmapResolution = 4096;
    ultra->additionalLightsShadowmapResolution = 2048;
    ultra->shadowCascadeCount = 4;
    ultra->shadowDistance = 80.0f;
    RenderPipelineSettings::SetQualityOverride(ultra);

    const ShadowRow rows[] = {{VideoShadowQuality::High, 4096, 2048, 4, 80.0f},
                              {VideoShadowQuality::Medium, 1024, 1024, 2, 35.0f},
                              {VideoShadowQuality::Low, 512, 512, 1, 20.0f},
                              {VideoShadowQuality::Off, 1024, 1024, 2, 0.0f}};
    for (const ShadowRow& row : rows) {
        PresentationSettings::SetShadowQuality(row.quality);
        const auto copy = RenderPipelineSettings::QualityOverride();
        ASSERT_NE(copy, ultra);
        EXPECT_EQ(copy->name, "Ultra (video preferences)");
        ExpectShadows(*copy, row);
    }
    EXPECT_EQ(ultra->shadowDistance, 80.0f) << "the baseline is never changed";

    PresentationSettings::SetRenderScalePercent(80);
    EXPECT_FLOAT_EQ(RenderPipelineSettings::Active().renderScale, 0.8f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.shadowQuality"), 0);

    PresentationSettings::ReleaseVideoPipeline();
    EXPECT_EQ(RenderPipelineSettings::QualityOverride(), ultra);
    EXPECT_EQ(RenderPipelineSettings::Active().renderScale, 1.0f);
}

TEST_F(PresentationSettingsTest, WithoutAnOverrideTheDefaultSettingsAreCopiedAndReleasedToNone) {
    engine::PlayerPrefs::SetInt("presentation.shadowQuality", 7);
    PresentationSettings::RestoreWindowMode();
    const auto copy = RenderPipelineSettings::QualityOverride();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, RenderPipelineSettings::Default()->name + " (video preferences)");
    ExpectShadows(*copy, {VideoShadowQuality::High, 2048, 1024, 4, 50.0f});
    PresentationSettings::ReleaseVideoPipeline();
    EXPECT_FALSE(RenderPipelineSettings::QualityOverride());
}

TEST_F(PresentationSettingsTest, DefaultsRestoreEveryPreference) {
    PresentationSettings::SetLookMultiplier(2.0f);
    PresentationSettings::SetInvertLook(true);
    PresentationSettings::SetShowRunTimer(true);
    PresentationSettings::SetMaxFrameRate(240);
    PresentationSettings::SetShadowQuality(VideoShadowQuality::Low);
    engine::PlayerPrefs::SetInt("presentation.windowWidth", 800);
    engine::PlayerPrefs::SetInt("presentation.resolutionWidth", 800);
    PresentationSettings::Reset();
    EXPECT_EQ(PresentationSettings::LookMultiplier(), 1.0f);
    EXPECT_FALSE(PresentationSettings::InvertLook());
    EXPECT_FALSE(PresentationSettings::ShowRunTimer());
    EXPECT_EQ(PresentationSettings::MaxFrameRate(), 90);
    EXPECT_EQ(PresentationSettings::ShadowQuality(), VideoShadowQuality::High);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("presentation.resolutionWidth"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowWidth"), 1280) << "the window's own size, remembered";
    EXPECT_EQ(engine::Window::Mode(), engine::FullScreenMode::FullScreenWindow);
    engine::PlayerPrefs::Reset();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowMode"), 1);
}

} // namespace
} // namespace velmora::test
