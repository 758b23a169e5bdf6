#pragma once

#include "screens/menu/ControlsPanel.h"
#include "screens/menu/CreditsPanel.h"
#include "screens/menu/MainMenuUI.h"
#include "screens/menu/SettingsPanel.h"

#include "input/GameInput.h"
#include "input/GameMenuInput.h"
#include "input/touch/MobileControls.h"
#include "presentation/GameNavigation.h"
#include "presentation/PresentationServices.h"
#include "presentation/PresentationSettings.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"
#include "presentation/ui/MenuNavigation.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/SaveServices.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RecordingGuiRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/RenderPipelineSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

/// Each case starts from a clean process: empty preferences, no scenes, the input layer on scripted devices, the
/// interface on the recording back end of a 1280 × 800 virtual screen, and the main-menu scene registered with
/// one `MainMenuUI`. `Frame` runs one frame of 1/60 s through the frame loop: the input update, the menu's
/// update and the interface passes, events queued before it included.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saves and ledgers of one case never reach the next.
        _data = std::make_unique<TempDir>();
        setenv("VELMORA_DATA_DIR", _data->Path().c_str(), 1);
        ResetAll();
        engine::InputSystem::Initialize();
        engine::RenderSystem::StartHeadless();
        engine::gui::GuiSystem::StartHeadless();
        GameInput::Ensure();
        GameMenuInput::Register();
        engine::SceneManager::RegisterScene(std::string(GameNavigation::MenuScene), [this](engine::Scene& scene) {
            _menu = &scene.CreateGameObject("Main menu").AddComponent<MainMenuUI>();
        });
    }
    void TearDown() override {
        _menu = nullptr;
        ResetAll();
        _data.reset();
    }

    static void ResetAll() {
        engine::SceneManager::Reset();
        engine::SceneManager::ClearRegistrations();
        engine::Routines::Reset();
        engine::Time::Reset();
        engine::Application::Reset();
        engine::Application::SetURLOpenerForTests(nullptr);
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Reset();
        engine::Window::ResetVirtualDisplay();
        engine::RenderPipelineSettings::Reset();
        engine::gui::GuiSystem::Reset();
        engine::RenderSystem::Reset();
        engine::Resources::Reset();
        engine::gui::GuiSystem::RegisterResourceLoaders();
        engine::InputSystem::Reset();
        SettingsPanel::Flush();
        PresentationServices::Reset();
        RunServices::Reset();
        SaveServices::Reset();
        LevelCatalog::Reset();
        PresentationSettings::ResetStatics();
        GameNavigation::Reset();
        GameLocalization::ResetRuntime();
        LocalizationFonts::ResetRuntime();
        MobileControls::ResetStatics();
        GameInput::Reset();
    }

    /// Loads the main-menu scene and runs its first frame.
    MainMenuUI& OpenMenu() {
        EXPECT_TRUE(engine::SceneManager::LoadScene(std::string(GameNavigation::MenuScene)));
        Frame();
        return *_menu;
    }

    static void Frame() { engine::PlayerLoop::RunFrame(1.0 / 60.0); }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    /// A click of the left button at a canvas point (the canvas is the screen at 1280 × 800), then one frame.
    static void Click(engine::Vector2 point) {
        engine::gui::GuiSystem::QueueEvent(engine::gui::Event::MouseDown(point, 0));
        engine::gui::GuiSystem::QueueEvent(engine::gui::Event::MouseUp(point, 0));
        Frame();
    }
    /// A click at the centre of the drawn text `text` of the last frame; fails when it was not drawn.
    static void ClickText(std::string_view text) {
        const engine::gui::GuiDrawnItem* item = Drawn(text);
        ASSERT_NE(item, nullptr) << "no text \"" << text << "\" on screen";
        Click(Centre(*item));
    }
    /// A key the screen reads itself, then one frame.
    static void InterfaceKey(engine::gui::KeyCode key, char32_t character = 0) {
        engine::gui::GuiSystem::QueueEvent(engine::gui::Event::KeyDown(key, character));
        Frame();
    }
    /// Characters typed into the focused field, then one frame.
    static void Type(std::string_view text) {
        for (const char c : text) {
            engine::gui::GuiSystem::QueueEvent(
                engine::gui::Event::KeyDown(engine::gui::KeyCode::None, static_cast<char32_t>(c)));
        }
        Frame();
    }
    /// A tap of a keyboard key through the input layer: pressed in one frame, released in the next.
    static void Tap(std::string_view key) {
        engine::ScriptedInput::PressKey(key);
        Frame();
        engine::ScriptedInput::ReleaseKey(key);
        Frame();
    }
    static void Back() { Tap("escape"); }

    /// The first text of the last frame that reads `text`, or null.
    static const engine::gui::GuiDrawnItem* Drawn(std::string_view text) {
        return engine::gui::GuiSystem::Recorder()->FindText(text);
    }
    /// Every text of the last frame that reads `text`, in painting order.
    static std::vector<engine::gui::GuiDrawnItem> TextsReading(std::string_view text) {
        std::vector<engine::gui::GuiDrawnItem> found;
        for (const auto& item : engine::gui::GuiSystem::Recorder()->Items(engine::gui::GuiDrawnKind::Text)) {
            if (item.text == text) {
                found.push_back(item);
            }
        }
        return found;
    }
    static engine::Vector2 Centre(const engine::gui::GuiDrawnItem& item) {
        return engine::Vector2{item.rect.x + item.rect.width / 2.0f, item.rect.y + item.rect.height / 2.0f};
    }
    /// Every text of the last frame.
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& item : engine::gui::GuiSystem::Recorder()->Items(engine::gui::GuiDrawnKind::Text)) {
            texts.push_back(item.text);
        }
        return texts;
    }

    MainMenuUI* _menu = nullptr;

private:
    std::unique_ptr<TempDir> _data;
};

} // namespace velmora::test
