#include "screens/support/RecordedInterfaceShot.h"

#include "support/DrawnText.h"
#include "support/ScreenshotCapture.h"

#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"

#include <gtest/gtest.h>

namespace velmora::test {

std::unique_ptr<engine::Texture2D> RecordedInterfaceShot::Take(const std::string& name,
                                                               const std::function<void()>& draw) {
    engine::gui::GuiSystem::RunDrawPasses(draw, _painted, engine::Vector2{-1.0f, -1.0f});
    engine::Window::Clear(Background, Background, Background);
    engine::gui::GuiSystem::RunGuiPhase();
    return CaptureWindow(name + ".png");
}

engine::Rect RecordedInterfaceShot::TextRect(std::string_view text) const {
    if (const engine::gui::GuiDrawnItem* item = FindDrawnText(_painted, text)) {
        return item->rect;
    }
    ADD_FAILURE() << "no text \"" << text << "\" was drawn";
    return engine::Rect{0.0f, 0.0f, 0.0f, 0.0f};
}

engine::Color RecordedInterfaceShot::TextColor(std::string_view text) const {
    const engine::gui::GuiDrawnItem* item = FindDrawnText(_painted, text);
    if (item == nullptr) {
        return engine::Color{};
    }
    return item->runs.empty() ? item->color : item->runs.front().color;
}

} // namespace velmora::test
