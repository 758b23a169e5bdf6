/*
 * Checks the pure arithmetic of the locker's layout, with no window or scene: the tool count picks
 * the panel size and columns, and the screen size picks the scale and corner.
 */
#include "screens/hud/EquipmentLockerFrame.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(EquipmentLockerFrameTest, FourToolsWidenThePanelToThreeColumns) {
    const EquipmentLockerFrame three = EquipmentLockerFrame::For(3, 1920.0f, 1080.0f);
    EXPECT_EQ(three.panel, engine::Vector2(840.0f, 630.0f));
    EXPECT_EQ(three.columns, 2);
    // Cards of 190 by 138 stand 12 apart, so with two columns the third card starts row two at y
    // 150; with three columns it ends row one at x 404.
    EXPECT_EQ(three.Card(2), (engine::Rect{0.0f, 150.0f, 190.0f, 138.0f}));
    const EquipmentLockerFrame four = EquipmentLockerFrame::For(4, 1920.0f, 1080.0f);
    EXPECT_EQ(four.panel, engine::Vector2(1040.0f, 680.0f));
    EXPECT_EQ(four.columns, 3);
    EXPECT_EQ(four.Card(2), (engine::Rect{404.0f, 0.0f, 190.0f, 138.0f}));
    EXPECT_EQ(four.EquippedSlot(), (engine::Rect{680.0f, 556.0f, 332.0f, 96.0f}));
}

TEST(EquipmentLockerFrameTest, ThePanelIsScaledToTheScreenAndCentred) {
    const EquipmentLockerFrame frame = EquipmentLockerFrame::For(4, 1280.0f, 720.0f);
    // Height is the tighter side here: 720 less a margin of 16 above and below leaves 688 for 680.
    EXPECT_NEAR(frame.scale, 688.0f / 680.0f, 1e-6f);
    EXPECT_NEAR(frame.scale, 1.012f, 1e-3f);
    EXPECT_NEAR(frame.corner.x, (1280.0f - 1040.0f * frame.scale) / 2.0f, 1e-4f);
    EXPECT_NEAR(frame.corner.y, 16.0f, 1e-4f);
    EXPECT_NEAR(frame.ToPanel(frame.corner + engine::Vector2{frame.scale * 10.0f, 0.0f}).x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(EquipmentLockerFrame::For(2, 4000.0f, 4000.0f).scale, 1.5f);
    // A window smaller than the margins would give a negative, mirrored scale.
    EXPECT_FLOAT_EQ(EquipmentLockerFrame::For(2, 20.0f, 20.0f).scale, 0.01f);
}

} // namespace
} // namespace velmora
