#include "screens/support/WindowScreenTest.h"

#include "screens/support/ScreenTestState.h"

#include "input/GameInput.h"
#include "input/GameMenuInput.h"
#include "presentation/ui/art/InterfaceAssets.h"

#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

#include <cstdlib>

namespace velmora::test {

void WindowScreenTest::OpenWindow(const char* title, int width, int height) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display; CTest runs it under Xvfb (cmake/run-under-xvfb)";
    }
    _data = std::make_unique<TempDir>();
    setenv("VELMORA_DATA_DIR", _data->Path().c_str(), 1);
    ResetScreenTestState();
    ASSERT_TRUE(engine::Window::Open(title, width, height));
    engine::InputSystem::Initialize();
    ASSERT_TRUE(engine::RenderSystem::Start());
    ASSERT_TRUE(engine::gui::GuiSystem::Start());
    GameInput::Ensure();
    GameMenuInput::Register();
    InterfaceAssets::Register();
}

void WindowScreenTest::TearDown() {
    ResetScreenTestState();
    engine::RenderSystem::Shutdown();
    engine::gui::GuiSystem::Shutdown();
    engine::Window::Close();
    _data.reset();
}

} // namespace velmora::test
