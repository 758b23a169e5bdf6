#pragma once

#include "run/GameSaveData.h"
#include "run/ISavedCoinStock.h"
#include "run/ISavedRun.h"
#include "run/LifetimeCoinStats.h"
#include "run/SaveWorker.h"

#include "engine/core/Component.h"
#include "engine/io/AtomicReplaceSteps.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class CoinFieldManager;
class GameProgressManager;

/// The owner of a level's run save in the current slot: it picks the file, loads it with validation and a fallback
/// to the ".bak" copy, writes it without ever leaving a half-written file (".tmp", then an atomic replace that keeps
/// ".bak"), starts a new game, turns a completed run into the next vault, and hands the run's banked coins to the
/// lifetime ledger. A save that cannot be read, or comes from a newer game, is never written over: saving stays
/// disabled. One per level scene; main thread only, except that
/// its saves are compressed and written on its own worker thread from a snapshot.
class SaveManager : public engine::Component {
public:
    SaveManager();
    ~SaveManager() override;

    /// Wires the manager once (later calls do nothing): the slot chosen in the menu, the save path (`savePath`, else
    /// the slot's file of the run's level), the lifetime ledger (beside an explicit save, else the current
    /// owner's), the menu's ruleset for an untouched vault run, a fresh start when the menu asked for one, then loads
    /// the save, flushes the ledger and refreshes the loaded pile. A prototype level may pass no coin stock.
    void Initialize(ISavedCoinStock* coinField, ISavedRun* progress, const std::filesystem::path& savePath = {});
    /// `Initialize` for the level scene's own coin field (null on a prototype level) and run state, which must
    /// outlive this manager.
    void Initialize(CoinFieldManager* coinField, GameProgressManager* progress,
                    const std::filesystem::path& savePath = {});
    /// Scene data: this scene keeps the editor's testing-loadout saves (vault paths end in ".test").
    void ConfigureTestingSave(bool testingSave);

    /// Loads the save once (or its ".bak"); see the status for what happened.
    void Load();
    /// Writes the run. False, with nothing written, while saving is disabled, without a run state, or when the
    /// run's testing loadout differs from this scene's saves; false with "SAVE FAILED — PROGRESS IS NOT ON DISK"
    /// when the write failed.
    bool Save();
    /// The first half of `Save`, for a save that must not stall the frame: takes the snapshot of the run and hands
    /// the writing to the save worker. False, with nothing queued, whenever `Save` would refuse; true once the
    /// snapshot is queued, which says nothing yet about the file. A save queued while another is being written
    /// follows it, and only the latest of those waiting is written. The outcome (warning, status, ledger flush) is
    /// raised on the main thread by `Update` or `WaitForPendingSave`.
    bool QueueSave();
    /// Blocks until every queued save is on disk or failed and raises their outcomes; false when the last of them
    /// failed, true when it was written or nothing was queued.
    bool WaitForPendingSave();
    /// The outcome of the saves asked for with `QueueSave`, once the worker has written or failed every save in
    /// flight (raising their outcomes first): true when the last was written. Empty while a save is still in
    /// flight, when none was queued, and once taken.
    std::optional<bool> TakeQueuedSaveOutcome();
    /// Replaces the save by a fresh run (after crediting the old run's coins to the ledger); saving stays disabled
    /// until the next load. A save that does not load, being damaged or from a newer game, is first kept aside as
    /// "<save>.unreadable-<time>" rather than lost.
    bool StartNewGame();
    /// Writes the next vault of a complete run (completed vaults + 1, counters reset, a fresh full pile, skills
    /// kept); saving stays disabled until the next load.
    bool ContinueCompletedRun();
    /// `ContinueCompletedRun`, then loads the next vault at once; true when it is playable.
    bool ResumeCompletedRun();
    /// Flushes the lifetime ledger now; false when writing failed.
    bool SaveLifetimeCoins();

    /// The last save or load status text; empty when all is well.
    const std::optional<std::string>& StatusMessage() const { return _statusMessage; }
    /// The save slot, 1 to 3.
    std::int32_t Slot() const { return _slot; }
    /// The file this manager loads and writes.
    const std::filesystem::path& SavePath() const { return _savePath; }

    /// Flushes the ledger every 30 s of real time, the first frame at once.
    void Update() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    /// `path` + ".test": the vault's save path while the editor's testing saves are active.
    static std::filesystem::path TestingSavePath(const std::filesystem::path& path);
    /// `legacy` while neither `current`, its ".bak" nor its ".completed" marker exists but `legacy` or its ".bak"
    /// does; else `current`. Nothing writes a ".completed" marker; it only stops the fallback.
    static std::filesystem::path ResolveSavePath(const std::filesystem::path& current,
                                                 const std::filesystem::path& legacy);
    /// The save of the menu's selected level in its selected slot, with ".test" for the vault while testing saves
    /// are active. Empty when no level is selected.
    static std::filesystem::path DefaultSavePath();
    /// True when `DefaultSavePath` or its ".bak" exists.
    static bool HasSavedGame();
    /// For the menu, on the vault only: " · " and the ruleset label of the selected slot's save (its file, else its
    /// ".bak"), preceded by " · Test" for a testing save; empty for other levels, without a save, for a save that
    /// does not match the vault or cannot be read. Remembered per file path and last write time.
    static std::string SavedRulesetCaption();

    /// Tests stop the atomic replace of saves after a chosen step, leaving the files as a crash at that moment
    /// would; null lets every replace finish.
    static void SetReplaceInterruption(engine::File::AtomicReplaceObserver observer);

private:
    bool Prototype() const;
    bool Granular() const;
    /// The record at `path` when it reads as a save of this level and testing mode that passes the record checks;
    /// `status` tells a save from a newer game or of another level.
    std::optional<GameSaveData> ReadRecord(const std::filesystem::path& path, std::optional<std::string>& status) const;
    bool TryFile(const std::filesystem::path& path);
    bool RestoreCoinStock(const GameSaveData& data, const std::filesystem::path& path);
    void RestoreEmptyRecord();
    GameSaveData FreshRecord() const;
    void SealWhenValid(GameSaveData& data, std::int32_t vaultIndex) const;
    void WriteSave(std::string_view suffix, const std::string& text, bool keepBackup) const;
    bool SubmitSave();
    bool RaiseSaveReports();
    bool WriteNewGame(const GameSaveData& record);
    bool KeepUnloadableAside(const std::filesystem::path& path, std::optional<std::filesystem::path>& aside) const;
    void EnsureLedgerOwner();
    bool PreserveLifetimeCoins();
    bool FlushLifetimeCoins();
    std::filesystem::path Side(std::string_view suffix) const;

    std::unique_ptr<ISavedCoinStock> _ownedCoinField;
    std::unique_ptr<ISavedRun> _ownedProgress;
    ISavedCoinStock* _coinField = nullptr;
    ISavedRun* _progress = nullptr;
    bool _canSave = false;
    bool _loaded = false;
    bool _initialized = false;
    bool _recoveredFromBackup = false;
    std::filesystem::path _savePath;
    std::unique_ptr<LifetimeCoinStats> _stats;
    std::string _statisticsRunId;
    std::string _statisticsOwnerId;
    bool _statisticsValid = true;
    std::int32_t _validatedVaultIndex = 0;
    bool _customStatisticsPath = false;
    /// Real seconds since start-up.
    double _nextFlushTime = 0.0;
    bool _testingSave = false;
    std::optional<std::string> _statusMessage;
    /// Set by `QueueSave` until the worker has reported, then the outcome waits in `_queuedOutcome`.
    bool _awaitingQueuedOutcome = false;
    std::optional<bool> _queuedOutcome;
    std::int32_t _slot = 1;
    /// Last, so that it finishes the saves in flight before anything else goes.
    SaveWorker _worker;
};

} // namespace velmora
