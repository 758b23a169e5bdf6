#include "screens/hud/VelmoraHUD.h"

#include "online/SteamService.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"

#include "online/support/OnlineTest.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class HudSteamTests : public OnlineTest {};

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
