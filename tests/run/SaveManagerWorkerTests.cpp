/*
 * Drives SaveManager's background write against a real file in a temporary folder. A test sets the
 * fake run with Collect, calls QueueSave, and then reads the JSON back from disk to see which
 * snapshot landed. WorkerGate hooks into the file replacement to park the worker mid-write, so
 * that the main thread can change the run or ask for more saves at a known moment. The hook is
 * static and shared by every SaveManager, so it is set before QueueSave and cleared around each
 * test.
 */
#include "run/SaveManager.h"

#include "run/SaveFileText.h"
#include "run/SaveServices.h"
#include "run/SaveStatus.h"

#include "run/SaveManagerFakes.h"

#include "coins/WarningRecorder.h"
#include "support/TempDir.h"

#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using engine::File::AtomicReplaceStep;
using test::FakeCoinStock;
using test::FakeSavedRun;

/// Holds the first save on the worker right after its new file is on disk until the test lets it go, and counts
/// the saves that reached the disk.
class WorkerGate {
public:
    engine::File::AtomicReplaceObserver Observer() {
        // The callback captures the gate itself, so the gate has to outlive the writes; tests call
        // WaitForPendingSave before it goes out of scope.
        return [this](AtomicReplaceStep step) {
            // Returning true lets the replacement go on, so the other steps pass through unheld
            // and uncounted.
            if (step != AtomicReplaceStep::FlushTemp) {
                return true;
            }
            std::unique_lock lock(_mutex);
            ++_writes;
            // The test thread and the worker wait on the same condition variable, hence notify_all
            // here and in Release.
            _changed.notify_all();
            // The wait gives up the mutex, so AwaitHeld, Release and Writes can run meanwhile.
            // _released is not set back, so later saves are counted but pass straight through.
            _changed.wait(lock, [this] { return _released; });
            return true;
        };
    }
    /// Blocks until the first save is held.
    void AwaitHeld() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _writes > 0; });
    }
    void Release() {
        const std::lock_guard lock(_mutex);
        _released = true;
        _changed.notify_all();
    }
    int Writes() {
        const std::lock_guard lock(_mutex);
        return _writes;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _writes = 0;
    bool _released = false;
};

class SaveManagerWorkerTests : public testing::Test {
protected:
    void SetUp() override {
        LevelCatalog::Reset();
        SaveServices::Reset();
        SaveManager::SetReplaceInterruption(nullptr);
        engine::PlayerPrefs::Reset();
        _vault = LevelCatalog::Vault();
        ASSERT_TRUE(_vault);
        _manager = std::make_unique<SaveManager>();
        // The manager gets plain pointers to the two fakes, which live in the fixture.
        _manager->Initialize(&_stock, &_run, Path());
    }

    void TearDown() override {
        SaveManager::SetReplaceInterruption(nullptr);
        SaveServices::Reset();
    }

    fs::path Path() const { return _scratch / "saves" / "bunker-save.json"; }

    /// The collected coins of the save at `path`; -1 without a readable save.
    static std::int32_t SavedCoins(const fs::path& path) {
        // A missing file and text that does not parse both end as -1, which keeps them apart from
        // a valid save with 0 coins.
        const std::optional<GameSaveData> saved = GameSaveData::FromJson(engine::File::ReadAllText(path).value_or(""));
        return saved ? saved->collectedCoins : -1;
    }

    /// The run as it stands after banking `coins` collected coins.
    void Collect(std::int32_t coins) {
        // Sets totals and does not add: Collect(20) after Collect(10) means 20 coins. Money equals
        // the coins, so nothing is carried, and the pile shrinks to match.
        _run.collected = coins;
        _run.money = coins;
        _stock.remaining = FakeCoinStock::FullPile - coins;
    }

    test::TempDir _scratch;
    std::shared_ptr<const LevelDefinition> _vault;
    FakeSavedRun _run{LevelCatalog::Vault()};
    FakeCoinStock _stock;
    // Declared last so that it is destroyed first, while the fakes it points to and the temporary
    // folder still exist.
    std::unique_ptr<SaveManager> _manager;
};

TEST_F(SaveManagerWorkerTests, SavesAskedForDuringAWriteAreWrittenOnceMoreWithTheLatestSnapshot) {
    WorkerGate gate;
    SaveManager::SetReplaceInterruption(gate.Observer());
    Collect(10);
    ASSERT_TRUE(_manager->QueueSave());
    // Without this the later requests could come before the first write has begun, and the number
    // of writes would depend on timing.
    gate.AwaitHeld();
    Collect(20);
    ASSERT_TRUE(_manager->QueueSave());
    Collect(30);
    ASSERT_TRUE(_manager->QueueSave());
    gate.Release();

    EXPECT_TRUE(_manager->WaitForPendingSave());
    EXPECT_EQ(gate.Writes(), 2);
    EXPECT_EQ(SavedCoins(Path()), 30);
    // The second write moved the first save to the backup. The file went from 10 to 30, and the
    // snapshot with 20 was replaced before it was written.
    EXPECT_EQ(SavedCoins(SaveFileText::WithSuffix(Path(), ".bak")), 10);
    EXPECT_FALSE(_manager->StatusMessage());
}

TEST_F(SaveManagerWorkerTests, SnapshotIsTakenWhenTheSaveIsAskedFor) {
    WorkerGate gate;
    SaveManager::SetReplaceInterruption(gate.Observer());
    Collect(40);
    ASSERT_TRUE(_manager->QueueSave());
    gate.AwaitHeld();
    // Changes the run while the write is held; the file must still show the 40 from the moment of
    // QueueSave.
    Collect(90);
    gate.Release();

    EXPECT_TRUE(_manager->WaitForPendingSave());
    EXPECT_EQ(SavedCoins(Path()), 40);
}

TEST_F(SaveManagerWorkerTests, QueuedSaveGivesItsOutcomeOnceTheWorkerHasReported) {
    WorkerGate gate;
    SaveManager::SetReplaceInterruption(gate.Observer());
    Collect(15);
    ASSERT_TRUE(_manager->QueueSave());
    gate.AwaitHeld();
    EXPECT_FALSE(_manager->TakeQueuedSaveOutcome()) << "the save is still being written";
    gate.Release();
    ASSERT_TRUE(_manager->WaitForPendingSave());

    // Compared with a full optional, since a bare truth test would also accept an outcome of
    // false.
    EXPECT_EQ(_manager->TakeQueuedSaveOutcome(), std::optional<bool>(true));
    EXPECT_FALSE(_manager->TakeQueuedSaveOutcome()) << "an outcome is given once";
    ASSERT_TRUE(_manager->Save());
    EXPECT_FALSE(_manager->TakeQueuedSaveOutcome()) << "a save that waited for itself leaves none";
}

TEST_F(SaveManagerWorkerTests, QueuedSaveThatFailsOnTheWorkerGivesAFailedOutcome) {
    // Puts a save at the path first, so that the next replacement has an old file to back up.
    ASSERT_TRUE(_manager->Save());
    test::WarningRecorder log;
    // Returning false at a step makes the replacement fail there.
    SaveManager::SetReplaceInterruption([](AtomicReplaceStep step) { return step != AtomicReplaceStep::KeepBackup; });
    Collect(60);
    ASSERT_TRUE(_manager->QueueSave());
    EXPECT_FALSE(_manager->WaitForPendingSave());

    EXPECT_EQ(_manager->TakeQueuedSaveOutcome(), std::optional<bool>(false));
    EXPECT_EQ(_manager->StatusMessage(), SaveStatus::SaveFailed);
}

struct WaitingCase {
    const char* name;
    std::function<void(SaveManager&)> action;
    // Coins the file must hold after the action, and still hold once no save is pending.
    std::int32_t savedCoins;
};

class SaveManagerWaitTests : public SaveManagerWorkerTests, public testing::WithParamInterface<WaitingCase> {};

TEST_P(SaveManagerWaitTests, SaveInFlightIsOnDiskBeforeTheSceneMovesOn) {
    Collect(77);
    ASSERT_TRUE(_manager->QueueSave());
    // No gate is used, so the worker may be at any point of its write when the action starts; the
    // action itself has to settle the order.
    GetParam().action(*_manager);
    EXPECT_EQ(SavedCoins(Path()), GetParam().savedCoins);
    // Checked again after the wait to catch a write that lands late, such as 77 coming back over
    // the new game's 0.
    EXPECT_TRUE(_manager->WaitForPendingSave());
    EXPECT_EQ(SavedCoins(Path()), GetParam().savedCoins);
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, SaveManagerWaitTests,
    testing::Values(WaitingCase{"Quitting", [](SaveManager& manager) { manager.OnApplicationQuit(); }, 77},
                    WaitingCase{"LeavingTheVault", [](SaveManager& manager) { manager.OnDisable(); }, 77},
                    // The late save must not land over the fresh run.
                    WaitingCase{"NewGame", [](SaveManager& manager) { ASSERT_TRUE(manager.StartNewGame()); }, 0}),
    [](const testing::TestParamInfo<WaitingCase>& info) { return std::string(info.param.name); });

TEST_F(SaveManagerWorkerTests, FailedWriteIsReportedOnTheMainThreadWhenTheWorkerIsDone) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> warningThreads;
    const auto subscription =
        engine::Log::MessageLogged().Subscribe([&warningThreads](engine::LogType, const std::string&) {
            warningThreads.push_back(std::this_thread::get_id());
        });
    ASSERT_TRUE(_manager->Save());
    test::WarningRecorder log;
    SaveManager::SetReplaceInterruption([](AtomicReplaceStep step) { return step != AtomicReplaceStep::KeepBackup; });
    Collect(50);

    ASSERT_TRUE(_manager->QueueSave());
    // With or without the worker having failed by now, nothing shows until the main thread
    // collects the result in WaitForPendingSave.
    EXPECT_FALSE(_manager->StatusMessage());
    EXPECT_TRUE(log.warnings.empty());
    EXPECT_FALSE(_manager->WaitForPendingSave());

    EXPECT_EQ(_manager->StatusMessage(), SaveStatus::SaveFailed);
    EXPECT_EQ(log.Last(), "Carrowmere save failed: the new file could not replace " + Path().string());
    // The failed replacement leaves the earlier save with 0 coins in place, not the 50 of the
    // queued one.
    EXPECT_EQ(SavedCoins(Path()), 0);
    // Keeps the loop below from passing on an empty list.
    ASSERT_FALSE(warningThreads.empty());
    for (const std::thread::id thread : warningThreads) {
        EXPECT_EQ(thread, mainThread);
    }
}

} // namespace
} // namespace velmora
