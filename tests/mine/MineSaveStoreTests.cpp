#include "mine/MineSaveStore.h"

#include "mine/MineSessionFixture.h"

#include "support/HostileJson.h"

#include "engine/io/File.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {
namespace {

using engine::File::AtomicReplaceStep;

class MineSaveStoreTest : public MineSessionTest {
public:
    /// The stack lengths of every cell.
    std::vector<int> Stacks() const {
        std::vector<int> counts;
        for (int cell = 0; cell < static_cast<int>(field->Model()->Cells().size()); ++cell) {
            counts.push_back(field->Model()->Count(cell));
        }
        return counts;
    }

    /// A saved run after 20 coins were dug, cart-b activated and the player moved to (2, 0.5, 3).
    MineRunSave SavedRun() {
        Open();
        EXPECT_EQ(Dig(20), 20);
        carts[1]->SetActive(true);
        player->SetPosition({2.0f, 0.5f, 3.0f});
        EXPECT_TRUE(store->Save());
        return store->Capture();
    }
};

TEST_F(MineSaveStoreTest, ARunSavedAndReloadedHasTheSameStacksCartsAndPose) {
    Open();
    ASSERT_EQ(Dig(20), 20);
    carts[1]->SetActive(true);
    player->SetPosition({2.0f, 0.5f, 3.0f});
    player->SetEulerAngles({0.0f, 75.0f, 0.0f});
    ASSERT_TRUE(store->Save());
    const std::vector<int> stacks = Stacks();

    Open();
    EXPECT_FALSE(store->StatusMessage());
    EXPECT_TRUE(store->CanSave());
    EXPECT_EQ(Stacks(), stacks);
    EXPECT_EQ(progress->CollectedCoins(), 20);
    EXPECT_EQ(progress->CarriedCoins(), 20);
    EXPECT_TRUE(carts[1]->Active());
    ASSERT_TRUE(store->HasRestoredPosition());
    EXPECT_EQ(store->RestoredPosition(), (engine::Vector3{2.0f, 0.5f, 3.0f}));
    EXPECT_NEAR(store->RestoredYaw(), 75.0f, 1e-3f);
}

TEST_F(MineSaveStoreTest, RecordsThatBreakARuleAreRefusedAsAWholeAndChangeNothing) {
    const MineRunSave good = SavedRun();
    const engine::Bounds bounds = field->WorldBounds();
    struct Case {
        const char* name;
        std::function<void(MineRunSave&)> change;
        bool accepted;
    };
    const float edge = bounds.center.x + bounds.extents.x;
    const std::vector<Case> cases{
        {"unchanged", [](MineRunSave&) {}, true},
        {"one cart too many",
         [](MineRunSave& run) {
             run.carts.push_back({"cart-c", true});
         },
         false},
        {"one cart too few", [](MineRunSave& run) { run.carts.pop_back(); }, false},
        {"a renamed cart", [](MineRunSave& run) { run.carts[1].id = "cart-z"; }, false},
        {"a cart twice", [](MineRunSave& run) { run.carts[1].id = "cart-a"; }, false},
        {"41 m beyond the bounds", [edge](MineRunSave& run) { run.playerPosition.x = edge + 41.0f; }, false},
        {"39 m beyond the bounds", [edge](MineRunSave& run) { run.playerPosition.x = edge + 39.0f; }, true},
        {"below y -1", [](MineRunSave& run) { run.playerPosition.y = -1.5f; }, false},
        {"a yaw that is not a number", [](MineRunSave& run) { run.playerYaw = std::nanf(""); }, false},
        {"version 2", [](MineRunSave& run) { run.version = 2; }, false},
        {"another format", [](MineRunSave& run) { run.format = "Other"; }, false},
        {"a ranked run", [](MineRunSave& run) { run.progress.rankingEligible = true; }, false},
        {"more banked than collected", [](MineRunSave& run) { run.progress.money = 21; }, false},
        {"coins that do not match the count", [](MineRunSave& run) { run.progress.collectedCoins = 19; }, false},
        {"a damaged inventory", [](MineRunSave& run) { run.inventory = "AAAA"; }, false},
    };
    std::filesystem::remove_all(Path().parent_path());
    for (const Case& test : cases) {
        Open();
        const std::vector<int> fresh = Stacks();
        MineRunSave run = good;
        test.change(run);
        EXPECT_EQ(store->Restore(run), test.accepted) << test.name;
        if (!test.accepted) {
            EXPECT_EQ(Stacks(), fresh) << test.name;
            EXPECT_EQ(progress->CollectedCoins(), 0) << test.name;
            EXPECT_FALSE(carts[1]->Active()) << test.name;
            EXPECT_FALSE(store->HasRestoredPosition()) << test.name;
        }
    }
}

TEST_F(MineSaveStoreTest, ANewerVersionIsRefusedWithItsTextAndAValidBackupIsNotTried) {
    MineRunSave run = SavedRun();
    Write(Side(".bak"), run.ToJson());
    run.version = 2;
    Write(Path(), run.ToJson());
    Open();
    EXPECT_EQ(store->StatusMessage(), MineSaveStore::NewerVersionText);
    EXPECT_FALSE(store->CanSave());
    EXPECT_EQ(progress->CollectedCoins(), 0);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(Read(Path()), run.ToJson());
}

TEST_F(MineSaveStoreTest, ANewGameOverASaveThatDidNotLoadKeepsItAsideFirst) {
    MineRunSave run = SavedRun();
    run.version = 2;
    for (const std::string& old : {run.ToJson(), std::string("{\"format\":\"Carrowmere.Mine\",\"vers")}) {
        std::filesystem::remove_all(Path().parent_path());
        Write(Path(), old);
        Open();
        ASSERT_TRUE(store->StartNewGame());
        EXPECT_EQ(MineRunSave::FromJson(Read(Path()))->progress.collectedCoins, 0);
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Path().parent_path())) {
            kept += entry.path().filename().string().starts_with(Path().filename().string() + ".unreadable-") &&
                    Read(entry.path()) == old;
        }
        EXPECT_EQ(kept, 1);
    }
}

TEST_F(MineSaveStoreTest, APlainRunStateWithoutCoinsIsAcceptedWithFreshCoinsAtTheSpawn) {
    GameSaveData plain;
    plain.levelId = "level-2";
    plain.skillTreeId = LevelCatalog::Get("level-2")->skillTree->Id();
    plain.rankingEligible = false;
    plain.playTimeSeconds = 12.0f;
    plain.exactPlayTimeSeconds = 12.0;
    Write(Path(), plain.ToJson());
    Open();
    EXPECT_TRUE(store->CanSave());
    EXPECT_FALSE(store->StatusMessage());
    EXPECT_FALSE(store->HasRestoredPosition());
    EXPECT_NEAR(progress->ExactPlayTimeSeconds(), 12.0, 1e-9);
    EXPECT_EQ(field->Model()->Remaining(), MineCoinField::Inventory);

    plain.collectedCoins = 5;
    plain.money = 5;
    Write(Path(), plain.ToJson());
    Open();
    EXPECT_EQ(store->StatusMessage(), MineSaveStore::UnreadableText);
}

TEST_F(MineSaveStoreTest, AfterRecoveringTheBackupTheFirstSaveKeepsItAndLaterSavesMakeBackupsAgain) {
    const std::string backup = SavedRun().ToJson();
    Write(Side(".bak"), backup);
    Write(Path(), "{\"format\":\"Carrowmere.Mine\",\"vers");
    Open();
    EXPECT_EQ(store->StatusMessage(), MineSaveStore::RecoveredText);
    EXPECT_EQ(progress->CollectedCoins(), 20);
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->StatusMessage());
    EXPECT_EQ(Read(Side(".bak")), backup);
    const std::string first = Read(Path());
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Read(Side(".bak")), first);
}

TEST_F(MineSaveStoreTest, WhenBothFilesAreUnreadableNeitherIsEverTouched) {
    Write(Path(), "{\"format\":\"Carrowmere.Mine\",\"vers");
    Write(Side(".bak"), "not json");
    Open();
    EXPECT_EQ(store->StatusMessage(), MineSaveStore::UnreadableText);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(Read(Path()), "{\"format\":\"Carrowmere.Mine\",\"vers");
    EXPECT_EQ(Read(Side(".bak")), "not json");
}

TEST_F(MineSaveStoreTest, ASaveWithAHundredThousandUnknownMembersLoadsAndOneNestedTooDeepIsRefused) {
    const std::string large = test::WithUnknownMembers(SavedRun().ToJson(), 100000);
    Write(Path(), large);
    Open();
    EXPECT_FALSE(store->StatusMessage());
    EXPECT_EQ(progress->CollectedCoins(), 20);

    Write(Path(), test::WithMember(large, test::NestedJson(engine::JsonFields::MaxDepth, true), false));
    std::filesystem::remove(Side(".bak"));
    Open();
    EXPECT_EQ(store->StatusMessage(), MineSaveStore::UnreadableText);
}

TEST_F(MineSaveStoreTest, AFreshStartFromTheMenuWritesTheSlotAtOnceAndKeepsTheOldFileAsBackup) {
    SavedRun();
    selection.freshStart = true;
    Open();
    EXPECT_EQ(progress->CollectedCoins(), 0);
    const std::optional<MineRunSave> written = MineRunSave::FromJson(Read(Path()));
    const std::optional<MineRunSave> backup = MineRunSave::FromJson(Read(Side(".bak")));
    ASSERT_TRUE(written && backup);
    EXPECT_EQ(written->progress.collectedCoins, 0);
    EXPECT_EQ(backup->progress.collectedCoins, 20);
}

TEST_F(MineSaveStoreTest, ANewGameDeletesTheBackupRestoresTheCartsAndStopsSaving) {
    SavedRun();
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(std::filesystem::exists(Side(".bak")));
    ASSERT_TRUE(store->StartNewGame());
    EXPECT_FALSE(std::filesystem::exists(Side(".bak")));
    EXPECT_FALSE(std::filesystem::exists(Side(".new-game.tmp")));
    EXPECT_FALSE(store->CanSave());
    // The live run is untouched; the next load starts fresh with each cart as it starts.
    EXPECT_EQ(progress->CollectedCoins(), 20);
    Open();
    EXPECT_EQ(progress->CollectedCoins(), 0);
    EXPECT_EQ(field->Model()->Remaining(), MineCoinField::Inventory);
    EXPECT_TRUE(carts[0]->Active());
    EXPECT_FALSE(carts[1]->Active());
    EXPECT_EQ(store->RestoredPosition(), (engine::Vector3{1.0f, 0.5f, -14.0f}));
}

TEST_F(MineSaveStoreTest, AContinuationIsRefusedUntilTheRunIsCompleteAndThenKeepsTheCarts) {
    SavedRun();
    EXPECT_FALSE(store->ContinueCompletedRun());
    GameSaveData complete = progress->Capture("");
    complete.collectedCoins = MineCoinField::Inventory;
    complete.money = MineCoinField::Inventory;
    complete.carriedCoins = 0;
    complete.finalCoinStage = FinalCoinStage::Delivered;
    complete.exactPlayTimeSeconds = 600.0;
    progress->Restore(complete);
    ASSERT_TRUE(progress->IsComplete());
    ASSERT_TRUE(store->ContinueCompletedRun());
    EXPECT_FALSE(store->CanSave());

    Open();
    EXPECT_EQ(progress->CompletedVaults(), 1);
    EXPECT_EQ(progress->CollectedCoins(), 0);
    EXPECT_EQ(progress->FinalCoinStage(), FinalCoinStage::Locked);
    EXPECT_EQ(field->Model()->Remaining(), MineCoinField::Inventory);
    EXPECT_TRUE(carts[1]->Active());
}

TEST_F(MineSaveStoreTest, PickupsBankingRelaxationSavesReloadsAndARestartNeverMakeOrLoseACoin) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        std::filesystem::remove_all(Path().parent_path());
        Open();
        std::uint32_t state = seed;
        const auto next = [&state](std::uint32_t range) {
            state = MinePileModel::Hash(state);
            return state % range;
        };
        for (int step = 0; step < 8; ++step) {
            switch (next(5)) {
            case 0:
                Dig(1 + static_cast<int>(next(25)));
                break;
            case 1:
                progress->DepositCoins(static_cast<int>(next(10)), true);
                break;
            case 2:
                for (int frame = 0; frame < 10; ++frame) {
                    field->Tick(1.0f / 30.0f, 0.1 * frame);
                }
                break;
            case 3: {
                ASSERT_TRUE(store->Save()) << seed;
                const std::vector<int> stacks = Stacks();
                const int collected = progress->CollectedCoins();
                Open();
                EXPECT_EQ(Stacks(), stacks) << seed;
                EXPECT_EQ(progress->CollectedCoins(), collected) << seed;
                break;
            }
            default:
                if (next(4) == 0) {
                    ASSERT_TRUE(store->StartNewGame()) << seed;
                    Open();
                    EXPECT_EQ(progress->CollectedCoins(), 0) << seed;
                }
                break;
            }
            field->Model()->ValidateInventory();
            EXPECT_EQ(field->Model()->Remaining() + progress->CollectedCoins(), MineCoinField::Inventory) << seed;
        }
    }
}

TEST_F(MineSaveStoreTest, ADirectoryAtTheSavePathGivesTheWriteFailureText) {
    Open();
    std::filesystem::create_directories(Path());
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->StatusMessage(), MineSaveStore::SaveFailedText);
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

TEST_F(MineSaveStoreTest, AReplaceStoppedAfterAnyStepLeavesALoadableSave) {
    for (const AtomicReplaceStep stop : {AtomicReplaceStep::FlushTemp, AtomicReplaceStep::KeepBackup,
                                         AtomicReplaceStep::SwapIn, AtomicReplaceStep::FlushFolder}) {
        std::filesystem::remove_all(Path().parent_path());
        SavedRun();
        ASSERT_EQ(Dig(5), 5);
        MineSaveStore::SetReplaceInterruption([stop](AtomicReplaceStep step) { return step != stop; });
        EXPECT_FALSE(store->Save()) << static_cast<int>(stop);
        MineSaveStore::SetReplaceInterruption(nullptr);
        Open();
        EXPECT_TRUE(store->CanSave()) << static_cast<int>(stop);
        EXPECT_EQ(progress->CollectedCoins(), stop >= AtomicReplaceStep::SwapIn ? 25 : 20) << static_cast<int>(stop);
    }
}

TEST_F(MineSaveStoreTest, CoinsThatNoLongerAddUpHoldTheStoreAndKeepTheLastGoodSave) {
    SavedRun();
    const std::string good = Read(Path());
    const std::string backup = Read(Side(".bak"));
    // The run state counts fewer coins than left the stacks.
    const int reserved = progress->ReserveCarrySpace(4);
    std::vector<MineCoinPose> feedback;
    MinePileModel& model = *field->Model();
    int cell = 0;
    model.TryCell(model.Grid({0.0f, 0.0f, 0.0f}), cell);
    const int taken =
        field->ExtractAt({model.Center(cell).x, model.Height(cell), model.Center(cell).z}, 1.0f, reserved, feedback);
    ASSERT_EQ(taken, 4);
    progress->CommitCarryReservation(reserved, 2);

    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->IsHeld());
    EXPECT_FALSE(store->CanSave());
    EXPECT_EQ(store->StatusMessage(), MineSaveStore::HeldText);
    EXPECT_EQ(Read(Path()), good);
    EXPECT_EQ(Read(Side(".bak")), backup);
    // New Game still works.
    EXPECT_TRUE(store->StartNewGame());
}

} // namespace
} // namespace velmora::test
