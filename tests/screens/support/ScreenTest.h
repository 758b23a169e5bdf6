#pragma once

#include "support/TempDir.h"

#include "engine/gui/KeyCode.h"
#include "engine/gui/RecordingGuiRenderer.h"
#include "engine/math/Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

/// Each case starts from a clean process: a data folder of its own (saves and ledgers of one case never reach the
/// next), empty preferences, no scenes, the input layer on scripted devices and the interface on the recording back
/// end of a 1280 × 800 virtual screen. `Frame` runs one frame of 1/60 s through the frame loop: the input update,
/// the scene's updates and the interface passes, events queued before it included.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// One frame of 1/60 s through the frame loop.
    static void Frame();
    /// `count` such frames.
    static void Frames(int count);

    /// A click of the left button at a canvas point (the canvas is the screen at 1280 × 800), then one frame.
    static void Click(engine::Vector2 point);
    /// A click at the centre of the drawn text `text` of the last frame; fails when it was not drawn.
    static void ClickText(std::string_view text);
    /// A key the screen reads itself, then one frame.
    static void InterfaceKey(engine::gui::KeyCode key, char32_t character = 0);
    /// Characters typed into the focused field, then one frame.
    static void Type(std::string_view text);
    /// A tap of a keyboard key through the input layer: pressed in one frame, released in the next.
    static void Tap(std::string_view key);
    /// A tap of Escape.
    static void Back();

    /// The first text of the last frame that reads `text`, or null.
    static const engine::gui::GuiDrawnItem* Drawn(std::string_view text);
    /// Every text of the last frame that reads `text`, in painting order.
    static std::vector<engine::gui::GuiDrawnItem> TextsReading(std::string_view text);
    /// The centre of a drawn item's rectangle, in canvas units.
    static engine::Vector2 Centre(const engine::gui::GuiDrawnItem& item);
    /// Every text of the last frame.
    static std::vector<std::string> Texts();

private:
    std::unique_ptr<TempDir> _data;
};

} // namespace velmora::test
