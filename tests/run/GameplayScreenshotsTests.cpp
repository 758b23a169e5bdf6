#include "run/GameplayScreenshots.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/ScreenCapture.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <regex>

namespace velmora {
namespace {

class GameplayScreenshotsTests : public testing::Test {
protected:
    void SetUp() override {
        engine::InputSystem::Reset();
        engine::InputSystem::Initialize();
        engine::ScreenCapture::Reset();
    }
    void TearDown() override {
        engine::ScreenCapture::Reset();
        engine::InputSystem::Reset();
    }
};

TEST_F(GameplayScreenshotsTests, ShotIsNamedByItsLocalTimeInTheScreenshotsFolder) {
    const std::filesystem::path path = GameplayScreenshots::ShotPath(std::chrono::system_clock::now());
    EXPECT_EQ(path.parent_path(), engine::Application::PersistentDataPath() / "Screenshots");
    EXPECT_TRUE(std::regex_match(path.filename().string(),
                                 std::regex(R"(shot_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}-\d{3}\.png)")))
        << path.filename();
}

TEST_F(GameplayScreenshotsTests, F12CapturesTheScreenAndLogsThePath) {
    std::vector<std::string> lines;
    const engine::Subscription logged = engine::Log::MessageLogged().Subscribe(
        [&](engine::LogType, const std::string& text) { lines.push_back(text); });
    GameplayScreenshots shots;
    shots.Update();
    EXPECT_EQ(engine::ScreenCapture::PendingCount(), 0);

    engine::ScriptedInput::PressKey("f12");
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    shots.Update();
    EXPECT_EQ(engine::ScreenCapture::PendingCount(), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(
                  "Screenshot saved: " + (engine::Application::PersistentDataPath() / "Screenshots").string(), 0),
              0u);
    EXPECT_TRUE(std::filesystem::is_directory(engine::Application::PersistentDataPath() / "Screenshots"));

    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    engine::ScreenCapture::Reset();
    shots.Update();
    EXPECT_EQ(engine::ScreenCapture::PendingCount(), 0) << "one press, one shot";
}

} // namespace
} // namespace velmora
