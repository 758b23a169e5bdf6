#include "screens/menu/MenuTestFixture.h"

#include "run/BankingProfiles.h"
#include "run/BankingReceipt.h"
#include "run/GameSaveData.h"
#include "run/SaveSlots.h"

#include "engine/io/File.h"

namespace velmora::test {
namespace {

constexpr const char* OtherAccount = "76561198000000002";

class MainMenuLedgerTest : public MenuTest {
protected:
    /// A sealed vault save of run `runId` in `slot` with `banked` coins in the bank and 100 in the bag.
    static void WriteSave(int slot, const std::string& runId, std::int32_t banked, const std::string& owner = "") {
        GameSaveData data;
        data.levelId = "vault";
        data.skillTreeId = "vault-1.2";
        data.vaultRulesetId = "vault-1.2";
        data.money = banked;
        data.carriedCoins = 100;
        data.collectedCoins = banked + 100;
        data.statisticsRunId = runId;
        BankingReceipt::Seal(data, runId, owner);
        const auto path = SaveSlots::GamePath(LevelCatalog::Vault().get(), slot);
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::File::WriteAllText(path, data.ToJson()));
    }

    static std::string LedgerBytes() {
        return engine::File::ReadAllText(BankingProfiles::PathForOwner(BankingProfiles::Root(), ""))
            .value_or("<missing>");
    }

    /// Leaves the menu and enters it again, as a return from a level does.
    MainMenuUI& Reenter() {
        engine::SceneManager::Reset();
        return OpenMenu();
    }
};

TEST_F(MainMenuLedgerTest, EnteringTheMenuTwiceOverTheSameSavesChangesNothing) {
    WriteSave(1, "11111111111111111111111111111111", 1000);
    WriteSave(2, "22222222222222222222222222222222", 2500);
    WriteSave(3, "33333333333333333333333333333333", 40);
    MainMenuUI& first = OpenMenu();
    ASSERT_EQ(first.BankedTotal(), 3540);
    EXPECT_EQ(first.BankedText(), "Total banked: 3,540");
    const std::string ledger = LedgerBytes();
    ASSERT_NE(ledger, "<missing>");

    MainMenuUI& second = Reenter();
    EXPECT_EQ(second.BankedTotal(), 3540) << "imports are never added up";
    EXPECT_EQ(LedgerBytes(), ledger) << "nothing new to write";
}

TEST_F(MainMenuLedgerTest, OneMoreDepositRaisesTheTotalByExactlyThatOnTheNextEntry) {
    WriteSave(1, "11111111111111111111111111111111", 1000);
    WriteSave(2, "22222222222222222222222222222222", 2500);
    ASSERT_EQ(OpenMenu().BankedTotal(), 3500);
    WriteSave(2, "22222222222222222222222222222222", 2777);
    EXPECT_EQ(Reenter().BankedTotal(), 3777);
}

TEST_F(MainMenuLedgerTest, TheTwoSecondRefreshReadsTheLedgerWithoutWritingIt) {
    WriteSave(1, "11111111111111111111111111111111", 1000);
    MainMenuUI& menu = OpenMenu();
    const std::string ledger = LedgerBytes();
    WriteSave(1, "11111111111111111111111111111111", 5000);
    for (int i = 0; i < 150; ++i) {
        Frame();
    }
    EXPECT_EQ(menu.BankedTotal(), 1000) << "saves are imported once per entry";
    EXPECT_EQ(LedgerBytes(), ledger);
}

TEST_F(MainMenuLedgerTest, ASaveOfAnotherAccountSaysSo) {
    WriteSave(1, "11111111111111111111111111111111", 1000, OtherAccount);
    MainMenuUI& menu = OpenMenu();
    Frame();
    EXPECT_EQ(menu.BankingLocalIssue(), "Saved run belongs to another account");
    EXPECT_NE(Drawn("Saved run belongs to another account"), nullptr);
}

TEST_F(MainMenuLedgerTest, WithoutAServiceTheStatusSaysTheTotalIsSavedLocally) {
    OpenMenu();
    Frame();
    EXPECT_NE(Drawn("Offline · saved locally"), nullptr);
}

TEST(BankedTotalTextTest, TheTotalHidesBelowTheMinimumOrWhileCheckingAndShowsAtIt) {
    const struct {
        std::int64_t total;
        bool available;
        std::int64_t minimum;
        bool checking;
        const char* shown;
    } cases[] = {
        {1234567, true, 0, false, "Total banked: 1,234,567"},
        {5000, true, 5000, false, "Total banked: 5,000"},
        {4999, true, 5000, false, ""},
        {5000, true, 0, true, ""},
        {5000, false, 0, false, ""},
        {0, true, 0, false, "Total banked: 0"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(MainMenuUI::FormatBankedTotal(row.total, row.available, row.minimum, row.checking), row.shown)
            << row.total << " / " << row.minimum;
    }
}

} // namespace
} // namespace velmora::test
