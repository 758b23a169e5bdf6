#pragma once

#include "GameInputTestFixture.h"

#include "input/InputPrompts.h"
#include "input/art/PromptGlyphArt.h"

#include "engine/core/Window.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/resources/Resources.h"

#include <functional>

namespace velmora::test {

/// The input service on scripted devices with a fresh interface on a 1280 x 800 virtual screen and the prompt
/// glyphs registered; `Paint` runs a layout and a drawing pass and keeps what was drawn.
class PromptDrawingTest : public GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        engine::gui::GuiSystem::Reset();
        engine::Resources::Reset();
        engine::gui::GuiSystem::RegisterResourceLoaders();
        engine::Window::ResetVirtualDisplay();
        PromptGlyphArt::Register();
        InputPrompts::ResetCaches();
    }
    void TearDown() override {
        InputPrompts::ResetCaches();
        engine::Resources::ClearGenerators();
        engine::Resources::Reset();
        engine::gui::GuiSystem::Reset();
        GameInputTest::TearDown();
    }

    /// One input event's pass through `onGui`.
    static void Pass(engine::gui::Event event, const std::function<void()>& onGui) {
        engine::gui::GuiSystem::RunPass(event, onGui, nullptr);
    }
    /// A layout and a drawing pass; returns what was drawn.
    const engine::gui::GuiDrawList& Paint(const std::function<void()>& onGui) {
        engine::gui::Event layout = engine::gui::Event::Layout(engine::Vector2{-1.0f, -1.0f});
        engine::gui::GuiSystem::RunPass(layout, onGui, nullptr);
        _painted.Clear();
        engine::gui::Event repaint = engine::gui::Event::Repaint(engine::Vector2{-1.0f, -1.0f});
        engine::gui::GuiSystem::RunPass(repaint, onGui, &_painted);
        return _painted;
    }
    std::vector<engine::gui::GuiDrawnItem> Painted(engine::gui::GuiDrawnKind kind) const {
        std::vector<engine::gui::GuiDrawnItem> items;
        for (const auto& item : _painted.Items()) {
            if (item.kind == kind) {
                items.push_back(item);
            }
        }
        return items;
    }
    /// Connects a pad and uses it, so it is the pad in use.
    static engine::InputDevice& UsePad(std::string_view layout, std::string product = {}) {
        engine::InputDevice& pad = engine::ScriptedInput::ConnectGamepad(layout, std::move(product));
        TapButton(pad, "buttonNorth");
        return pad;
    }

    engine::gui::GuiDrawList _painted;
};

} // namespace velmora::test
