#include "screens/support/RecordedInterfaceShot.h"

#include "support/ScreenshotCapture.h"

#include "engine/core/Window.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiSystem.h"

#include <gtest/gtest.h>

namespace velmora::test {

std::unique_ptr<engine::Texture2D> RecordedInterfaceShot::Take(const std::string& name,
                                                               const std::function<void()>& draw) {
    engine::gui::Event layout = engine::gui::Event::Layout(engine::Vector2{-1.0f, -1.0f});
    engine::gui::GuiSystem::RunPass(layout, draw, nullptr);
    _painted.Clear();
    engine::gui::Event repaint = engine::gui::Event::Repaint(engine::Vector2{-1.0f, -1.0f});
    engine::gui::GuiSystem::RunPass(repaint, draw, &_painted);

    engine::Window::Clear(Background, Background, Background);
    engine::gui::GuiSystem::RunGuiPhase();
    return CaptureWindow(name + ".png");
}

engine::Rect RecordedInterfaceShot::TextRect(std::string_view text) const {
    for (const auto& item : _painted.Items()) {
        if (item.kind == engine::gui::GuiDrawnKind::Text && item.text == text) {
            return item.rect;
        }
    }
    ADD_FAILURE() << "no text \"" << text << "\" was drawn";
    return engine::Rect{0.0f, 0.0f, 0.0f, 0.0f};
}

engine::Color RecordedInterfaceShot::TextColor(std::string_view text) const {
    for (const auto& item : _painted.Items()) {
        if (item.kind == engine::gui::GuiDrawnKind::Text && item.text == text) {
            return item.runs.empty() ? item.color : item.runs.front().color;
        }
    }
    return engine::Color{};
}

} // namespace velmora::test
