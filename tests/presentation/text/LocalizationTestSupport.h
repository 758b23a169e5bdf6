#pragma once

#include "engine/gui/GuiTestSupport.h"

#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"

#include "run/SaveServices.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PlayerPrefs.h"

#include <filesystem>

namespace velmora::test {

/// Each case starts with no stored preferences, no loaded scene and a language service fresh from the start-up
/// reset, with fonts and catalogs loadable from Resources.
class LocalizationTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Clean();
    }
    void TearDown() override {
        Clean();
        GuiTest::TearDown();
    }

    static std::filesystem::path PreferencesFile() { return engine::Application::ConfigPath() / "preferences.json"; }

    static void Clean() {
        engine::SceneManager::Reset();
        engine::PlayerPrefs::Reset();
        std::error_code ignored;
        std::filesystem::remove(PreferencesFile(), ignored);
        std::filesystem::remove(engine::Application::ConfigPath() / "preferences.json.bak", ignored);
        SaveServices::Reset();
        GameLocalization::ResetRuntime();
        LocalizationFonts::ResetRuntime();
    }
};

} // namespace velmora::test
