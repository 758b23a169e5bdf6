// The scripted player's runs through the vault. The short one starts from a save with 20,000 coins left in the pile
// and plays through the podium, the results, Keep Playing, the curse scene and into the next vault, saving and
// restarting on the way; the whole one (scripts/soak) plays a new game from its first coin.
#include "system/bot/VaultBotTest.h"

#include "scenes/vault/GameSceneController.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "run/GameProgressManager.h"
#include "run/GameSaveData.h"
#include "run/SaveManager.h"
#include "tools/ToolController.h"

#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace velmora::test {
namespace {

/// Coins the short run starts with in the pile.
#ifdef __SANITIZE_ADDRESS__
// The sanitizer build runs every frame several times slower: its short run starts nearer the end.
constexpr int ShortRunCoins = 1000;
#else
constexpr int ShortRunCoins = 20000;
#endif

/// The whole run must finish within 15 minutes of wall time.
constexpr double WholeRunWallSeconds = 15.0 * 60.0;

class VaultBotRunTest : public VaultBotTest {
protected:
    /// New Game from the menu, then (as a save from late in a run would hold it) the pile emptied down to `left`
    /// coins and the rest booked as banked, saved; the bot continues that save from the menu.
    void ContinueASaveWith(int left) {
        OpenMenu();
        ASSERT_NO_FATAL_FAILURE(Press("New Game"));
        ASSERT_NO_FATAL_FAILURE(WaitForTheVault());
        GranularPileModel* pile = engine::SceneManager::FindObjectOfType<GranularCoinPile>()->Model();
        for (int layer = pile->LayerCount() - 1; layer >= 0 && pile->Remaining() > left; --layer) {
            pile->ExtractLayerTopRange(layer, pile->Remaining() - left);
        }
        ASSERT_EQ(pile->Remaining(), left);
        GameSaveData late = run->Capture(field->EncodeDensity());
        late.collectedCoins = Goal - left;
        late.money = Goal - left;
        late.exactPlayTimeSeconds = 3000.0;
        late.playTimeSeconds = 3000.0f;
        run->Restore(late);
        auto* saves = engine::SceneManager::FindObjectOfType<SaveManager>();
        ASSERT_TRUE(saves->Save());
        TapKey("escape");
        ASSERT_NO_FATAL_FAILURE(Press("Main menu"));
        ASSERT_NO_FATAL_FAILURE(Press("Leave without saving"));
        run.Reset();
        field.Reset();
        StepUntil([this] { return Drawn("New Game") != nullptr; }, 600, "the main menu did not open");
        Steps(3);
        ASSERT_NO_FATAL_FAILURE(Press(DrawnTextStartingWith("Continue")));
        ASSERT_NO_FATAL_FAILURE(WaitForTheVault());
        ASSERT_EQ(field->TotalRemaining(), left);
        ASSERT_EQ(run->Money(), Goal - left);
    }

    void TearDown() override {
        // The figures are printed whether the run finished or stopped at a failure.
        PrintSummary(summaryName);
        VaultBotTest::TearDown();
    }

    void PrintSummary(const char* name) const {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - StartedAt()).count();
        const long long banked = run ? static_cast<long long>(run->CompletedVaults()) * Goal + run->Money() : 0;
        std::printf("%s: game time %.0f s, wall time %.0f s, coins banked %lld, saves %d, %s\n", name, gameSeconds,
                    wall, banked, saves, figures.Line().c_str());
        std::printf("%s: learned", name);
        for (const auto& [skill, banked] : learned) {
            std::printf(" %s@%d", skill.c_str(), banked);
        }
        std::printf("\n%s: coins per game second of each tool's last bag", name);
        for (const auto& [tool, rate] : toolRates) {
            std::printf(" %s %.1f", tools != nullptr ? tools->GetEffectiveTool(tool).displayName.c_str() : "?", rate);
        }
        std::printf("\n");
    }

    /// The name the summary line begins with.
    const char* summaryName = "short run";
};

TEST_F(VaultBotRunTest, FromALateSaveThroughThePodiumResultsAndKeepPlayingIntoTheNextVault) {
    ASSERT_NO_FATAL_FAILURE(ContinueASaveWith(ShortRunCoins));
    savePoints = {{Goal - ShortRunCoins * 3 / 4, false}, {Goal - ShortRunCoins / 2, true}};
    ASSERT_NO_FATAL_FAILURE(PlayUntilBanked(Goal - 1));
    ASSERT_TRUE(run->FinalCoinReady()) << Where();
    ASSERT_NO_FATAL_FAILURE(DeliverTheFinalCoin());
    ASSERT_NO_FATAL_FAILURE(FinishTheVault());
    EXPECT_EQ(saves, 2);
}

TEST_F(VaultBotRunTest, DISABLED_TheWholeRunFromNewGameIntoTheNextVault) {
    summaryName = "soak";
    wallBudgetSeconds = WholeRunWallSeconds;
    OpenMenu();
    ASSERT_NO_FATAL_FAILURE(Press("New Game"));
    ASSERT_NO_FATAL_FAILURE(WaitForTheVault());
    savePoints = {{100000, false}, {300000, true}, {500000, false}, {700000, true}, {900000, false}};
    ASSERT_NO_FATAL_FAILURE(PlayUntilBanked(Goal - 1));
    ASSERT_TRUE(run->FinalCoinReady()) << Where();
    ASSERT_NO_FATAL_FAILURE(DeliverTheFinalCoin());
    ASSERT_NO_FATAL_FAILURE(FinishTheVault());
    EXPECT_EQ(saves, 5);
}

} // namespace
} // namespace velmora::test
