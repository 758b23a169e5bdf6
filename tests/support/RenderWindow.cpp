#include "support/RenderWindow.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/Window.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora::test {

void OpenRenderWindow(const char* title, int width, int height, engine::Subscription& present) {
    using namespace engine;
    if (std::getenv("DISPLAY") == nullptr || !Window::Open(title, width, height)) {
        GTEST_SKIP() << "No display with OpenGL 4.5 (CTest runs it under Xvfb, cmake/run-under-xvfb).";
    }
    ASSERT_TRUE(RenderSystem::Start());
    ASSERT_FALSE(RenderSystem::IsHeadless());
    present = PlayerLoop::AddHook(FramePhase::Present, [] { Window::SwapBuffers(); });
}

} // namespace velmora::test
