#pragma once

// A level scene drawn through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) from the
// player's eye; without a display the cases skip themselves. Screenshots are kept among the test artefacts.

#include "coins/CoinAssets.h"
#include "input/GameInput.h"
#include "presentation/audio/SoundAssets.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/SaveServices.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "support/RenderWindow.h"
#include "support/ScreenshotCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmora::test {

class LevelWindowTest : public ::testing::Test {
protected:
    static constexpr int Width = 640;
    static constexpr int Height = 400;
    static constexpr double FrameSeconds = 1.0 / 60.0;

    /// Opens the window, puts every service back, registers the coin and sound assets and calls `registerScene`;
    /// then loads the scene at `path`. Returns without loading when the case skips (no display) or failed.
    template <typename RegisterScene>
    void OpenLevel(const char* title, const std::string& path, RegisterScene&& registerScene) {
        using namespace engine;
        OpenRenderWindow(title, Width, Height, _present);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The heads-up display and the pop-up labels are drawn on the interface.
        ASSERT_TRUE(gui::GuiSystem::Start());
        SceneManager::Reset();
        Routines::Reset();
        Time::Reset();
        Physics::Reset();
        Resources::Reset();
        gui::GuiSystem::RegisterResourceLoaders();
        RunServices::Reset();
        SaveServices::Reset();
        LevelCatalog::Reset();
        InputSystem::Reset();
        InputSystem::Initialize();
        GameInput::Reset();
        GameInput::Ensure();
        AudioSystem::Initialize();
        CoinAssets::Register();
        SoundAssets::Register();
        registerScene();
        ASSERT_TRUE(SceneManager::LoadScene(path));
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

    /// Renders `framesBefore` frames, then reads back the next one, kept as `name` among the artefacts; null when no
    /// file was written.
    static std::shared_ptr<engine::Texture2D> Capture(const std::string& name, int framesBefore = 1) {
        return CaptureNextFrame(name, framesBefore, FrameSeconds);
    }

private:
    engine::Subscription _present;
};

} // namespace velmora::test
