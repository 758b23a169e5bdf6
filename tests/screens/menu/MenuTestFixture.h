#pragma once

#include "screens/menu/ControlsPanel.h"
#include "screens/menu/CreditsPanel.h"
#include "screens/menu/MainMenuUI.h"
#include "screens/menu/SettingsPanel.h"
#include "screens/support/ScreenTest.h"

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

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

/// A screen case (see `ScreenTest`) with the main-menu scene registered holding one `MainMenuUI`.
class MenuTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::SceneManager::RegisterScene(std::string(GameNavigation::MenuScene), [this](engine::Scene& scene) {
            _menu = &scene.CreateGameObject("Main menu").AddComponent<MainMenuUI>();
        });
    }
    void TearDown() override {
        _menu = nullptr;
        ScreenTest::TearDown();
    }

    /// Loads the main-menu scene and runs its first frame.
    MainMenuUI& OpenMenu() {
        EXPECT_TRUE(engine::SceneManager::LoadScene(std::string(GameNavigation::MenuScene)));
        Frame();
        return *_menu;
    }

    MainMenuUI* _menu = nullptr;
};

} // namespace velmora::test
