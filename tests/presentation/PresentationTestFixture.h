#pragma once

#include "PresentationTestState.h"

#include "presentation/IMenuInput.h"

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/FrameRate.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/RenderPipelineSettings.h"

#include <gtest/gtest.h>

namespace velmora::test {

/// A menu input whose device in use the test chooses; nothing is ever pressed.
class FakeMenuInput final : public IMenuInput {
public:
    bool controller = false;

    int FrameStamp() const override { return engine::Time::frameCount(); }
    engine::Vector2 NavigationPulse() override { return engine::Vector2{0.0f, 0.0f}; }
    bool UsesController() const override { return controller; }
    bool MouseWasLastInput() const override { return !controller; }
    bool SubmitPressed() const override { return false; }
    bool DisplayModeShortcutActive() const override { return false; }
    engine::Vector2 DetailScroll() const override { return engine::Vector2{0.0f, 0.0f}; }
};

/// Every case starts from a clean process state: no scenes, empty preferences, the start-up virtual display, the
/// clocks at zero, and the scene flow and settings as a fresh start leaves them.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        engine::SceneManager::Reset();
        engine::SceneManager::ClearRegistrations();
        engine::Routines::Reset();
        engine::Time::Reset();
        engine::Application::Reset();
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Reset();
        engine::Window::ResetVirtualDisplay();
        engine::Cursor::Reset();
        engine::FrameRate::Reset();
        engine::RenderPipelineSettings::Reset();
        ResetPresentationServices();
    }

    /// Runs frames of `seconds` real time each.
    static void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            engine::PlayerLoop::RunFrame(seconds);
        }
    }
};

} // namespace velmora::test
