#include "input/touch/MobilePerformanceBudget.h"
#include "input/touch/MobileVideoSettings.h"

#include "presentation/PresentationSettings.h"

#include "engine/core/Application.h"
#include "engine/core/FrameRate.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Window.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipelineSettings.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class MobileVideoSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override {
        ResetAll();
        MobileVideoSettings::Bind(nullptr);
    }

    static void ResetAll() {
        engine::SceneManager::Reset();
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Reset();
        engine::FrameRate::Reset();
        PresentationSettings::ReleaseVideoPipeline();
        engine::RenderPipelineSettings::Reset();
        engine::Window::ResetVirtualDisplay();
        MobilePerformanceBudget::Reset();
        engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
    }
};

TEST_F(MobileVideoSettingsTest, TheLowestLevelKeepsTheShortEdgeWithinItsBudget) {
    const struct {
        int shortEdge;
        int percent;
    } cases[] = {{1080, 55}, {720, 65}, {2560, 25}, {1440, 40}, {0, 65}, {100000, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(MobilePerformanceBudget::PerformanceScale(c.shortEdge), c.percent) << c.shortEdge;
    }
}

TEST_F(MobileVideoSettingsTest, QualityLevelsAreClampedStoredAndApplied) {
    MobileVideoSettings::Apply();
    MobileVideoSettings::SetQuality(5, false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("mobile.quality", -9), 2);
    EXPECT_EQ(PresentationSettings::RenderScalePercent(), 100);
    EXPECT_EQ(PresentationSettings::ShadowQuality(), VideoShadowQuality::High);
    MobileVideoSettings::SetQuality(1, false);
    EXPECT_EQ(PresentationSettings::RenderScalePercent(), 80);
    EXPECT_EQ(PresentationSettings::ShadowQuality(), VideoShadowQuality::Medium);
    MobileVideoSettings::SetQuality(-1, false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("mobile.quality", -9), 0);
    EXPECT_EQ(PresentationSettings::ShadowQuality(), VideoShadowQuality::Low);
    const int shortEdge = std::min(engine::Window::Width(), engine::Window::Height());
    EXPECT_EQ(PresentationSettings::RenderScalePercent(), MobilePerformanceBudget::PerformanceScale(shortEdge));
}

TEST_F(MobileVideoSettingsTest, TheCapIsThirtyOrSixtyWithVerticalSyncOff) {
    MobileVideoSettings::Apply();
    EXPECT_EQ(engine::FrameRate::Target(), 30);
    engine::FrameRate::SetVSync(true);
    MobileVideoSettings::SetFPS(45, true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("mobile.targetFPS", 0), 60);
    EXPECT_EQ(engine::FrameRate::Target(), 60);
    EXPECT_FALSE(engine::FrameRate::VSync());
    MobileVideoSettings::SetFPS(0, true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("mobile.targetFPS", 0), 30);
    EXPECT_EQ(engine::FrameRate::Target(), 30);
}

TEST_F(MobileVideoSettingsTest, AuthoredEffectsAreDroppedOnTheLowestLevelAndRestoredAbove) {
    engine::RenderPipelineSettings::Default()->ambientOcclusion = true;
    engine::GameObject& authoredOn = engine::GameObject::Create("Post-processed camera");
    engine::Camera& on = authoredOn.AddComponent<engine::Camera>();
    on.SetRenderPostProcessing(true);
    engine::GameObject& authoredOff = engine::GameObject::Create("Plain camera");
    engine::Camera& off = authoredOff.AddComponent<engine::Camera>();
    off.SetRenderPostProcessing(false);

    MobileVideoSettings::Apply();
    MobileVideoSettings::SetQuality(0, false);
    EXPECT_FALSE(engine::RenderPipelineSettings::Active().ambientOcclusion);
    EXPECT_FALSE(on.RenderPostProcessing());
    EXPECT_FALSE(off.RenderPostProcessing());
    MobileVideoSettings::SetQuality(2, false);
    EXPECT_TRUE(engine::RenderPipelineSettings::Active().ambientOcclusion);
    EXPECT_TRUE(on.RenderPostProcessing());
    EXPECT_FALSE(off.RenderPostProcessing());
}

TEST_F(MobileVideoSettingsTest, WithoutABoundImplementationTheCallsDoNothing) {
    MobileVideoSettings::Bind(nullptr);
    MobileVideoSettings::SetQuality(2, true);
    MobileVideoSettings::SetFPS(60, true);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("mobile.quality"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("mobile.targetFPS"));
}

} // namespace
} // namespace velmora::test
