#include "screens/hud/VelmoraHUD.h"

#include "input/GameInput.h"
#include "online/SteamService.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include "online/support/OnlineTest.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class HudSteamTests : public OnlineTest {
protected:
    void TearDown() override {
        // The display builds the input layer, whose actions must go before the input system's registry does.
        engine::SceneManager::Reset();
        GameInput::Reset();
        OnlineTest::TearDown();
    }
};

TEST_F(HudSteamTests, TheResultsNoteIsTheServicesCompletionStatus) {
    SteamService& service = StartService();
    GameProgressManager& run = CompletedVaultRun();
    auto& hud = engine::GameObject::Create("HUD").AddComponent<VelmoraHUD>();
    hud.Initialize(&run, nullptr, nullptr, nullptr, nullptr);
    const std::string status = service.CompletionUploadStatus(&run);
    EXPECT_FALSE(status.empty());
    EXPECT_EQ(hud.ResultsNote(), status);
    EXPECT_NE(hud.ResultsNote(), "Steam is unavailable. This run has not been submitted.");
}

TEST_F(HudSteamTests, WithoutTheServiceTheResultsSayNothingWasSubmitted) {
    GameProgressManager& run = CompletedVaultRun();
    auto& hud = engine::GameObject::Create("HUD").AddComponent<VelmoraHUD>();
    hud.Initialize(&run, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(hud.ResultsNote(), "Steam is unavailable. This run has not been submitted.");
}

} // namespace
} // namespace velmora::test
