#include "input/touch/MobileControls.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

TEST(MobileControlsTest, WithoutATouchLayerEveryQueryAnswersFalseOrZero) {
    MobileControls::ResetStatics();
    MobileControls::Down("Primary");
    MobileControls::SetMove(engine::Vector2{1.0f, 0.0f});
    MobileControls::AddLook(engine::Vector2{40.0f, 0.0f});
    MobileControls::ConsumeGuiPointer();
    EXPECT_FALSE(MobileControls::Active());
    EXPECT_FALSE(MobileControls::Pressed("Primary"));
    EXPECT_FALSE(MobileControls::Held("Primary"));
    EXPECT_FALSE(MobileControls::Released("Primary"));
    EXPECT_EQ(MobileControls::Move(), engine::Vector2{0.0f});
    EXPECT_EQ(MobileControls::Look(), engine::Vector2{0.0f});
    EXPECT_FALSE(MobileControls::GuiPointerConsumed());
    EXPECT_FALSE(MobileControls::TreeGestureCaptured());
    EXPECT_FALSE(MobileControls::IsControlScreenPoint(engine::Vector2{10.0f, 10.0f}));
    EXPECT_FALSE(MobileControls::IsEditingLayout());
    EXPECT_FALSE(MobileControls::LayoutClosedThisFrame());
    engine::Rect rect{1.0f, 2.0f, 3.0f, 4.0f};
    float scale = 0.0f;
    EXPECT_FALSE(MobileControls::TryBagGuiRect(1120.0f, 800.0f, 48.0f, rect, scale));
    EXPECT_EQ(rect, engine::Rect{});
    EXPECT_EQ(scale, 1.0f);
    MobileControls::Up("Primary");
    MobileControls::Clear();
    EXPECT_FALSE(MobileControls::Released("Primary"));
}

} // namespace
} // namespace velmora::test
