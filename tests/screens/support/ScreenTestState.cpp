#include "screens/support/ScreenTestState.h"

#include "screens/menu/SettingsPanel.h"

#include "input/GameInput.h"
#include "input/touch/MobileControls.h"
#include "presentation/PresentationTestState.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderPipelineSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

namespace velmora::test {

void ResetScreenTestState() {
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
    engine::Cursor::Reset();
    engine::Physics::Reset();
    SettingsPanel::Flush();
    ResetPresentationServices();
    GameLocalization::ResetRuntime();
    LocalizationFonts::ResetRuntime();
    MobileControls::ResetStatics();
    GameInput::Reset();
}

} // namespace velmora::test
