#pragma once

// The tool sandbox drawn through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) from the
// player's eye; without a display the cases skip themselves. Screenshots are kept among the test artefacts.

#include "scenes/ToolSandbox.h"

#include "coins/CoinAssets.h"
#include "input/GameInput.h"
#include "presentation/audio/SoundAssets.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "tools/ToolController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "support/RenderWindow.h"
#include "support/ScreenshotCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace velmora::test {

class SandboxScreenshotTest : public ::testing::Test {
protected:
    static constexpr int Width = 640;
    static constexpr int Height = 400;
    static constexpr double FrameSeconds = 1.0 / 60.0;

    void SetUp() override {
        using namespace engine;
        OpenRenderWindow("Velmora tool sandbox test", Width, Height, _present);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The pop-up labels are drawn on a canvas.
        ASSERT_TRUE(gui::GuiSystem::Start());
        SceneManager::Reset();
        Routines::Reset();
        Time::Reset();
        Physics::Reset();
        Resources::Reset();
        RunServices::Reset();
        LevelCatalog::Reset();
        InputSystem::Reset();
        InputSystem::Initialize();
        GameInput::Reset();
        GameInput::Ensure();
        AudioSystem::Initialize();
        CoinAssets::Register();
        SoundAssets::Register();
        ToolSandbox::Register();
        Random::InitState(3);
        ASSERT_TRUE(SceneManager::LoadScene(std::string(ToolSandbox::Path)));
        tools = SceneManager::FindObjectOfType<ToolController>();
        ASSERT_NE(tools, nullptr);
    }
    void TearDown() override {
        using namespace engine;
        _present.Reset();
        SceneManager::Reset();
        SceneManager::ClearRegistrations();
        GameInput::Reset();
        InputSystem::Reset();
        Physics::Reset();
        AudioSystem::Reset();
        gui::GuiSystem::Shutdown();
        RenderSystem::Reset();
        Window::Close();
    }

    /// Reads back the next frame, kept as `name` among the artefacts; null when no file was written.
    static std::shared_ptr<engine::Texture2D> Capture(const std::string& name) {
        return CaptureNextFrame(name, 1, FrameSeconds);
    }
    /// Pixels matching `test` inside the rectangle [x0, x1) x [y0, y1), with y counted from the bottom and the
    /// rectangle clipped to the image.
    static int Count(const engine::Texture2D& image, int x0, int x1, int y0, int y1,
                     const std::function<bool(const engine::Color32&)>& test) {
        int found = 0;
        for (int y = std::max(0, y0); y < std::min(Height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(Width, x1); ++x) {
                found += test(engine::Color32::FromColor(image.GetPixel(x, y))) ? 1 : 0;
            }
        }
        return found;
    }
    /// Gold coins' yellow.
    static bool IsGold(const engine::Color32& c) { return c.r > 90 && c.r >= c.g && c.g > c.b + 25 && c.r > c.b + 60; }

    ToolController* tools = nullptr;

private:
    engine::Subscription _present;
};

} // namespace velmora::test
