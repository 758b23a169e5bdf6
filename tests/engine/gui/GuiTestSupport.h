#pragma once

#include "engine/core/Window.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/text/Font.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace velmora::test {

/// Starts each case with a fresh interface on a 1280 x 800 virtual screen, fonts loadable from Resources, and
/// runs GUI passes straight through a callback (no components needed).
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() {
        engine::gui::GuiSystem::Reset();
        engine::Resources::Reset();
        engine::gui::GuiSystem::RegisterResourceLoaders();
        engine::Window::ResetVirtualDisplay();
    }

    /// Makes the virtual screen `width` x `height` pixels.
    static void SetScreen(int width, int height) {
        engine::Window::SetResolution(width, height, engine::FullScreenMode::Windowed);
    }

    /// One input pass of `event` through `onGui`.
    static void Pass(engine::gui::Event event, const std::function<void()>& onGui) {
        engine::gui::GuiSystem::RunPass(event, onGui, nullptr);
    }

    /// A Layout and a Repaint pass with the pointer at `pointer`; returns what the Repaint drew.
    const engine::gui::GuiDrawList& Paint(const std::function<void()>& onGui,
                                          engine::Vector2 pointer = {-1.0f, -1.0f}) {
        engine::gui::Event layout = engine::gui::Event::Layout(pointer);
        engine::gui::GuiSystem::RunPass(layout, onGui, nullptr);
        _painted.Clear();
        engine::gui::Event repaint = engine::gui::Event::Repaint(pointer);
        engine::gui::GuiSystem::RunPass(repaint, onGui, &_painted);
        return _painted;
    }

    /// A font resource that setup installs; fails the case when it is missing.
    static std::shared_ptr<engine::gui::Font> LoadFont(const std::string& path) {
        auto font = engine::Resources::Load<engine::gui::Font>(path);
        EXPECT_NE(font, nullptr) << path << " is missing: run scripts/setup and configure again";
        return font;
    }

    /// Items of one kind that were painted, in order.
    std::vector<engine::gui::GuiDrawnItem> Painted(engine::gui::GuiDrawnKind kind) const {
        std::vector<engine::gui::GuiDrawnItem> items;
        for (const auto& item : _painted.Items()) {
            if (item.kind == kind) {
                items.push_back(item);
            }
        }
        return items;
    }

    engine::gui::GuiDrawList _painted;
};

/// EXPECT that two rectangles agree within `tolerance` on every edge.
inline void ExpectRectNear(const engine::Rect& actual, const engine::Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace velmora::test
