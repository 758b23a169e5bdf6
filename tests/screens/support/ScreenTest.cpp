#include "screens/support/ScreenTest.h"

#include "screens/support/ScreenTestState.h"

#include "input/GameInput.h"
#include "input/GameMenuInput.h"
#include "presentation/ui/art/InterfaceAssets.h"

#include "engine/core/PlayerLoop.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderSystem.h"

#include <cstdlib>

namespace velmora::test {

void ScreenTest::SetUp() {
    _data = std::make_unique<TempDir>();
    setenv("VELMORA_DATA_DIR", _data->Path().c_str(), 1);
    ResetScreenTestState();
    engine::InputSystem::Initialize();
    engine::RenderSystem::StartHeadless();
    engine::gui::GuiSystem::StartHeadless();
    GameInput::Ensure();
    GameMenuInput::Register();
    // As the game does at start: the interface theme is built on first use and kept for the process, so a case
    // that drew before the pictures were registered would leave every later case a theme without its faces.
    InterfaceAssets::Register();
}

void ScreenTest::TearDown() {
    ResetScreenTestState();
    _data.reset();
}

void ScreenTest::Frame() {
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
}

void ScreenTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

void ScreenTest::Click(engine::Vector2 point) {
    engine::gui::GuiSystem::QueueEvent(engine::gui::Event::MouseDown(point, 0));
    engine::gui::GuiSystem::QueueEvent(engine::gui::Event::MouseUp(point, 0));
    Frame();
}

void ScreenTest::ClickText(std::string_view text) {
    const engine::gui::GuiDrawnItem* item = Drawn(text);
    ASSERT_NE(item, nullptr) << "no text \"" << text << "\" on screen";
    Click(Centre(*item));
}

void ScreenTest::InterfaceKey(engine::gui::KeyCode key, char32_t character) {
    engine::gui::GuiSystem::QueueEvent(engine::gui::Event::KeyDown(key, character));
    Frame();
}

void ScreenTest::Type(std::string_view text) {
    for (const char c : text) {
        engine::gui::GuiSystem::QueueEvent(
            engine::gui::Event::KeyDown(engine::gui::KeyCode::None, static_cast<char32_t>(c)));
    }
    Frame();
}

void ScreenTest::Tap(std::string_view key) {
    engine::ScriptedInput::PressKey(key);
    Frame();
    engine::ScriptedInput::ReleaseKey(key);
    Frame();
}

void ScreenTest::Back() {
    Tap("escape");
}

const engine::gui::GuiDrawnItem* ScreenTest::Drawn(std::string_view text) {
    return engine::gui::GuiSystem::Recorder()->FindText(text);
}

std::vector<engine::gui::GuiDrawnItem> ScreenTest::TextsReading(std::string_view text) {
    std::vector<engine::gui::GuiDrawnItem> found;
    for (const auto& item : engine::gui::GuiSystem::Recorder()->Items(engine::gui::GuiDrawnKind::Text)) {
        if (item.text == text) {
            found.push_back(item);
        }
    }
    return found;
}

engine::Vector2 ScreenTest::Centre(const engine::gui::GuiDrawnItem& item) {
    return engine::Vector2{item.rect.x + item.rect.width / 2.0f, item.rect.y + item.rect.height / 2.0f};
}

std::vector<std::string> ScreenTest::Texts() {
    std::vector<std::string> texts;
    for (const auto& item : engine::gui::GuiSystem::Recorder()->Items(engine::gui::GuiDrawnKind::Text)) {
        texts.push_back(item.text);
    }
    return texts;
}

} // namespace velmora::test
