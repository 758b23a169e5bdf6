#include "engine/core/Application.h"
#include "engine/core/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(ApplicationTests, TheVersionIsTheBuildsProjectVersion) {
    EXPECT_EQ(Application::Version(), VELMORA_EXPECTED_VERSION);
}

TEST(ApplicationTests, OpeningAWebAddressHandsItToTheOpener) {
    std::vector<std::string> opened;
    Application::SetURLOpenerForTests([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(Application::OpenURL("https://example.org/licence"));
    Application::SetURLOpenerForTests(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/licence"});
}

TEST(ApplicationTests, AnEmptyWebAddressIsRefused) {
    EXPECT_FALSE(Application::OpenURL(""));
}

} // namespace
} // namespace engine

TEST(ApplicationTests, ThePhonePlatformIsADeveloperChoiceOnTheDesktop) {
    const std::vector<std::string> saved = engine::Application::CommandLineArgs();
    const struct {
        std::vector<std::string> args;
        bool phone;
    } cases[] = {
        {{"velmora"}, false},
        {{"velmora", "-phone"}, false},
        {{"velmora", "-editor"}, false},
        {{"velmora", "-editor", "-phone"}, true},
    };
    for (const auto& c : cases) {
        engine::Application::Reset();
        engine::Application::SetCommandLineArgs(c.args);
        EXPECT_EQ(engine::Application::IsMobilePlatform(), c.phone) << c.args.size() << " arguments";
        EXPECT_EQ(engine::Application::IsDeveloperPhone(), c.phone) << c.args.size() << " arguments";
    }
    engine::Application::SetCommandLineArgs(saved);
    engine::Application::Reset();
}

TEST(ApplicationTests, TheScreenSaverCanBeTurnedOff) {
    engine::Window::DisableScreenSaver();
    EXPECT_TRUE(engine::Window::ScreenSaverDisabled());
}
