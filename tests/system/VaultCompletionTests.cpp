// A vault whose save holds a completed run: the composition hands that run to the speedrun board, then turns it
// into the next vault, or tells the player when the next vault could not be written.
#include "VaultFixture.h"

#include "online/SteamService.h"
#include "online/client/NoSteamClient.h"
#include "run/GameSaveData.h"
#include "run/SaveManager.h"
#include "screens/hud/VelmoraHUD.h"

#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"

#include "engine/core/Time.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace velmora::test {
namespace {

constexpr const char* ResumeFailure =
    "Could not prepare the next vault. Your completed run is still open; please retry Keep Playing.";
/// What the board service reports for a finished, eligible run while Steam is not running; a run that is not
/// finished reads "This run is not eligible for Steam rankings." instead.
constexpr const char* SubmittedOffline = "Steam is unavailable. This run has not been submitted.";

/// Each case has its own data folder and a live board service without Steam.
class VaultCompletionTest : public VaultTest {
protected:
    void SetUp() override {
        if (const char* folder = std::getenv("VELMORA_DATA_DIR")) {
            _previousData = folder;
        }
        setenv("VELMORA_DATA_DIR", _data.Path().c_str(), 1);
        VaultTest::SetUp();
        SteamService::ResetStatics();
        engine::GameObject::Create("Steam services").AddComponent<SteamService>(std::make_unique<NoSteamClient>());
    }
    void TearDown() override {
        SaveManager::SetReplaceInterruption(nullptr);
        VaultTest::TearDown();
        SteamService::ResetStatics();
        if (_previousData) {
            setenv("VELMORA_DATA_DIR", _previousData->c_str(), 1);
        } else {
            unsetenv("VELMORA_DATA_DIR");
        }
    }

    /// Plays the vault to its end the short way: every coin out of the pile and banked, the final coin delivered,
    /// and saved; the next load of the vault finds the completed run.
    void SaveACompletedRun() {
        LoadVault();
        GranularPileModel* pile = engine::SceneManager::FindObjectOfType<GranularCoinPile>()->Model();
        ASSERT_NE(pile, nullptr);
        for (int layer = 0; layer < pile->LayerCount(); ++layer) {
            pile->ExtractLayerTopRange(layer, std::numeric_limits<int>::max());
        }
        ASSERT_EQ(pile->Remaining(), 0);
        GameSaveData finished;
        finished.levelId = "vault";
        finished.skillTreeId = "vault-1.2";
        finished.vaultRulesetId = "vault-1.2";
        finished.runLeaderboardName = "speedruns_vault_v1-2";
        finished.collectedCoins = GameProgressManager::TotalCoinGoal;
        finished.money = GameProgressManager::TotalCoinGoal;
        finished.finalCoinStage = FinalCoinStage::Delivered;
        finished.exactPlayTimeSeconds = 3000.0;
        finished.playTimeSeconds = 3000.0f;
        run->Restore(finished);
        ASSERT_TRUE(run->IsComplete());
        ASSERT_TRUE(engine::SceneManager::FindObjectOfType<SaveManager>()->Save());
    }

    VelmoraHUD& Hud() const { return *engine::SceneManager::FindObjectOfType<VelmoraHUD>(); }

    /// Runs frames until `seconds` of unscaled time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (engine::Time::unscaledTime() < from + seconds) {
            Frame();
        }
    }

private:
    TempDir _data;
    std::optional<std::string> _previousData;
};

TEST_F(VaultCompletionTest, ACompleteRunFoundAtLoadIsSubmittedOnceThenBecomesTheNextVault) {
    SaveACompletedRun();
    LoadVault();
    // Handed to the board while still complete, and never again once it became the next vault.
    EXPECT_EQ(SteamService::Instance()->CompletionUploadStatus(run), SubmittedOffline);
    EXPECT_EQ(run->CompletedVaults(), 1);
    EXPECT_FALSE(run->IsComplete());
    EXPECT_EQ(run->Money(), 0);
    EXPECT_EQ(field->TotalRemaining(), GameProgressManager::TotalCoinGoal);
    EXPECT_FALSE(Hud().Notification().has_value());
    Frames(30);
    EXPECT_EQ(SteamService::Instance()->CompletionUploadStatus(run), SubmittedOffline);

    LoadVault();
    EXPECT_EQ(run->CompletedVaults(), 1) << "the next vault was saved; it is not completed again";
    EXPECT_EQ(field->TotalRemaining(), GameProgressManager::TotalCoinGoal);
    EXPECT_NE(SteamService::Instance()->CompletionUploadStatus(run), SubmittedOffline);
}

TEST_F(VaultCompletionTest, WhenTheNextVaultCannotBeWrittenTheRunStaysOpenAndANoticeShowsForSixSeconds) {
    SaveACompletedRun();
    SaveManager::SetReplaceInterruption([](engine::File::AtomicReplaceStep) { return false; });
    LoadVault();
    const double loaded = engine::Time::unscaledTime();
    EXPECT_TRUE(run->IsComplete());
    EXPECT_EQ(run->CompletedVaults(), 0);
    EXPECT_EQ(Hud().Notification(), std::optional<std::string>(ResumeFailure));
    RunUntil(loaded, GameSceneController::ResumeFailureSeconds - 0.1);
    EXPECT_EQ(Hud().Notification(), std::optional<std::string>(ResumeFailure));
    RunUntil(loaded, GameSceneController::ResumeFailureSeconds + 0.05);
    EXPECT_FALSE(Hud().Notification().has_value());
}

} // namespace
} // namespace velmora::test
