#include "run/SaveManager.h"

#include "run/BankingReceipt.h"
#include "run/SaveFileText.h"
#include "run/SaveFileWriter.h"
#include "run/SaveRecordText.h"
#include "run/SaveStatus.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Guid.h"

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace velmora {

namespace {

engine::File::AtomicReplaceObserver& ReplaceInterruption() {
    static engine::File::AtomicReplaceObserver observer;
    return observer;
}

// Swaps `temp` in as `target` under the replace observer of the tests, keeping the old target as `backup` unless
// that is empty.
void Replace(const std::filesystem::path& temp, const std::filesystem::path& target,
             const std::filesystem::path& backup) {
    SaveFileWriter::Replace(temp, target, backup, ReplaceInterruption());
}

// Everything the worker needs to finish a save, copied on the main thread.
struct SaveSnapshot {
    GameSaveData data;
    std::function<std::string()> pile;
    std::filesystem::path savePath;
    std::filesystem::path temp;
    std::filesystem::path backup;
    engine::File::AtomicReplaceObserver interruption;
};

} // namespace

void SaveManager::SetReplaceInterruption(engine::File::AtomicReplaceObserver observer) {
    ReplaceInterruption() = std::move(observer);
}

void SaveManager::WriteSave(std::string_view suffix, const std::string& text, bool keepBackup) const {
    SaveFileWriter::Write(_savePath, Side(suffix), text, keepBackup ? Side(".bak") : std::filesystem::path(),
                          ReplaceInterruption());
}

void SaveManager::SealWhenValid(GameSaveData& data, std::int32_t vaultIndex) const {
    if (!_testingSave && _statisticsValid && vaultIndex == _validatedVaultIndex) {
        BankingReceipt::Seal(data, _statisticsRunId, _statisticsOwnerId);
    }
}

bool SaveManager::Save() {
    return SubmitSave() && WaitForPendingSave();
}

bool SaveManager::QueueSave() {
    if (!SubmitSave()) {
        return false;
    }
    _awaitingQueuedOutcome = true;
    return true;
}

bool SaveManager::SubmitSave() {
    if (!_canSave || _progress == nullptr || (_coinField == nullptr && !Prototype()) ||
        _progress->TestingLoadoutActive() != _testingSave) {
        return false;
    }
    try {
        if (!_testingSave) {
            EnsureLedgerOwner();
        }
        auto snapshot = std::make_shared<SaveSnapshot>();
        GameSaveData& data = snapshot->data;
        data = _progress->Capture(_coinField != nullptr && !Granular() ? _coinField->DensityString() : "");
        data.statisticsRunId = _statisticsRunId;
        data.statisticsOwnerId = _statisticsOwnerId;
        SealWhenValid(data, data.completedVaults);
        if (Granular()) {
            data.pileProfileVersion = 1;
            snapshot->pile = _coinField->PileSnapshot();
        }
        snapshot->savePath = _savePath;
        snapshot->temp = Side(".tmp");
        // After a recovery the good ".bak" must survive until a save has replaced the damaged main file.
        snapshot->backup = _recoveredFromBackup ? std::filesystem::path() : Side(".bak");
        snapshot->interruption = ReplaceInterruption();
        _worker.Submit([snapshot] {
            const std::string text =
                snapshot->pile ? SaveRecordText(snapshot->data, snapshot->pile()) : snapshot->data.ToJson();
            SaveFileWriter::Write(snapshot->savePath, snapshot->temp, text, snapshot->backup, snapshot->interruption);
        });
        return true;
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("Carrowmere save failed: ") + error.what());
        _statusMessage = std::string(SaveStatus::SaveFailed);
        return false;
    }
}

bool SaveManager::WaitForPendingSave() {
    _worker.Wait();
    return RaiseSaveReports();
}

std::optional<bool> SaveManager::TakeQueuedSaveOutcome() {
    RaiseSaveReports();
    return std::exchange(_queuedOutcome, std::nullopt);
}

bool SaveManager::RaiseSaveReports() {
    // Asked before the reports are taken, so that an idle worker has handed over every report it will give.
    const bool settled = !_worker.Busy();
    std::vector<SaveWorkerReport> reports = _worker.TakeReports();
    bool written = true;
    for (SaveWorkerReport& report : reports) {
        for (const engine::LogLine& line : report.log) {
            engine::Log::Write(line.type, line.message);
        }
        written = report.written;
        if (!written) {
            engine::Log::Warning("Carrowmere save failed: " + report.failure);
            _statusMessage = std::string(SaveStatus::SaveFailed);
            continue;
        }
        _recoveredFromBackup = false;
        _statusMessage.reset();
        if (!FlushLifetimeCoins()) {
            _statusMessage = std::string(SaveStatus::LedgerFailed);
        }
    }
    if (settled && !reports.empty() && _awaitingQueuedOutcome) {
        _awaitingQueuedOutcome = false;
        _queuedOutcome = written;
    }
    return written;
}

GameSaveData SaveManager::FreshRecord() const {
    const LevelDefinition* level = _progress->Level();
    const bool vault = level != nullptr && level->id == "vault";
    const bool eligible = !_testingSave && !Prototype();
    GameSaveData record;
    record.levelId = level != nullptr ? level->id : std::string();
    record.skillTreeId = _progress->SkillTree().Id();
    record.statisticsRunId = engine::Guid::NewGuid();
    record.runLeaderboardName = _progress->ExpectedLeaderboardName();
    record.vaultRulesetId = vault ? _progress->VaultRulesetId() : std::string();
    record.testingLoadout = _testingSave;
    record.rankingEligible = eligible;
    record.achievementsEligible = eligible;
    return record;
}

bool SaveManager::StartNewGame() {
    // A save still being written would land over the new game.
    WaitForPendingSave();
    if (_progress == nullptr || (_coinField == nullptr && !Prototype()) ||
        _progress->TestingLoadoutActive() != _testingSave || !PreserveLifetimeCoins()) {
        return false;
    }
    GameSaveData record = FreshRecord();
    if (Granular()) {
        record.granularPileBase64 = _coinField->NewFullPileString();
        record.pileProfileVersion = 1;
    } else if (!Prototype()) {
        _statusMessage = std::string(SaveStatus::NewGameNeedsPile);
        return false;
    }
    if (!_testingSave) {
        BankingReceipt::Seal(record, record.statisticsRunId, _stats ? _stats->OwnerId() : std::string());
    }
    return WriteNewGame(record);
}

// A save that does not load (damaged, or from a newer game) may be the only copy of what it holds, so a new game
// moves it aside rather than replacing it. False when such a file could not be moved and must stay; `aside` tells
// where a moved file went.
bool SaveManager::KeepUnloadableAside(const std::filesystem::path& path,
                                      std::optional<std::filesystem::path>& aside) const {
    std::optional<std::string> status;
    if (!engine::File::Exists(path) || ReadRecord(path, status)) {
        return true;
    }
    const std::string_view problem = status == SaveStatus::NewerVersion ? "it is from a newer game version"
                                     : status == SaveStatus::OtherLevel ? "it belongs to another level or skill tree"
                                                                        : "it is damaged or fails its checks";
    aside = SaveFileText::KeepAside(path, "The old save", problem);
    return aside.has_value();
}

bool SaveManager::WriteNewGame(const GameSaveData& record) {
    const SaveFileWriter::TemporaryFile temp(Side(".new-game.tmp"));
    std::optional<std::filesystem::path> keptSave;
    try {
        for (const std::filesystem::path& path : {_savePath, Side(".bak"), Side(".pre-granular"), Side(".tmp")}) {
            if (SaveFileWriter::IsFolder(path)) {
                throw std::runtime_error("A save destination is a directory: " + path.string());
            }
        }
        std::error_code error;
        std::filesystem::create_directories(_savePath.parent_path(), error);
        if (error || !engine::File::WriteAllText(temp.Path(), record.ToJson())) {
            throw std::runtime_error("the new game could not be written to " + temp.Path().string());
        }
        if (!KeepUnloadableAside(_savePath, keptSave)) {
            throw std::runtime_error("the old save could not be kept aside");
        }
        // The old run's backups belong to the old run: the new save replaces it without keeping one.
        Replace(temp.Path(), _savePath, std::filesystem::path());
    } catch (const std::exception& error) {
        if (keptSave) {
            engine::File::Move(*keptSave, _savePath);
        }
        engine::Log::Warning(std::string("New game could not replace the save: ") + error.what());
        _statusMessage = std::string(SaveStatus::NewGameFailed);
        return false;
    }
    _statusMessage.reset();
    _canSave = false;
    _recoveredFromBackup = false;
    for (const std::filesystem::path& old : {Side(".bak"), Side(".pre-granular"), Side(".tmp")}) {
        std::error_code error;
        std::filesystem::remove(old, error);
        if (error) {
            engine::Log::Warning("New game was saved, but an old recovery file could not be removed: " +
                                 error.message());
        }
    }
    return true;
}

bool SaveManager::ContinueCompletedRun() {
    WaitForPendingSave();
    if (_progress == nullptr || !_canSave || _progress->TestingLoadoutActive() != _testingSave ||
        !_progress->IsComplete() || !Granular() ||
        _progress->CompletedVaults() >= std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    if (!_testingSave && !PreserveLifetimeCoins()) {
        return false;
    }
    const SaveFileWriter::TemporaryFile temp(Side(".freeplay.tmp"));
    try {
        GameSaveData data = _progress->Capture("");
        data.statisticsRunId = _statisticsRunId;
        data.granularPileBase64 = _coinField->NewFullPileString();
        data.pileProfileVersion = 1;
        if (data.completedVaults == 0) {
            data.firstCompletionSeconds = data.exactPlayTimeSeconds;
        }
        data.rankingEligible = false;
        data.completedVaults += 1;
        data.trapCoins = 0;
        data.carriedCoins = 0;
        data.collectedCoins = 0;
        data.money = 0;
        data.pendingChuteCoins = 0.0;
        data.spilledGold.clear();
        data.statisticsOwnerId = _statisticsOwnerId;
        data.stationDeployed = false;
        data.trapDeployed = false;
        data.finalCoinStage = FinalCoinStage::Locked;
        data.endingCurseSeen = false;
        data.playTimeSeconds = 0.0f;
        data.exactPlayTimeSeconds = 0.0;
        data.unstuckUses = 0;
        SealWhenValid(data, _progress->CompletedVaults());
        WriteSave(".freeplay.tmp", data.ToJson(), !_recoveredFromBackup);
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("Freeplay could not be saved: ") + error.what());
        _statusMessage = std::string(SaveStatus::FreeplayFailed);
        return false;
    }
    _statusMessage.reset();
    _canSave = false;
    _recoveredFromBackup = false;
    return true;
}

bool SaveManager::ResumeCompletedRun() {
    if (_progress == nullptr) {
        return false;
    }
    if (!_progress->IsComplete()) {
        return true;
    }
    if (!ContinueCompletedRun()) {
        return false;
    }
    _loaded = false;
    Load();
    if (Granular()) {
        _coinField->RefreshLoadedPile();
    }
    return _canSave && !_progress->IsComplete();
}

} // namespace velmora
