#include "mine/MineSaveStore.h"

#include "mine/MineCart.h"
#include "mine/MineCoinField.h"
#include "mine/MinePileModel.h"

#include "run/GameProgressManager.h"
#include "run/SaveFileText.h"
#include "run/SaveFileWriter.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace velmora {

namespace {

engine::File::AtomicReplaceObserver& ReplaceInterruption() {
    static engine::File::AtomicReplaceObserver observer;
    return observer;
}

/// Everything the worker needs to finish a save, copied on the main thread.
struct MineSaveSnapshot {
    MineRunSave record;
    std::vector<std::uint8_t> inventory;
    std::filesystem::path savePath;
    std::filesystem::path temp;
    std::filesystem::path backup;
    engine::File::AtomicReplaceObserver interruption;
};

} // namespace

void MineSaveStore::SetReplaceInterruption(engine::File::AtomicReplaceObserver observer) {
    ReplaceInterruption() = std::move(observer);
}

bool MineSaveStore::CoinsAddUp() const {
    const MinePileModel* model = _field != nullptr ? _field->Model() : nullptr;
    return model != nullptr && model->Remaining() + _progress->CollectedCoins() == MineCoinField::Inventory;
}

void MineSaveStore::Hold() {
    _held = true;
    _statusMessage = std::string(HeldText);
}

GameSaveData MineSaveStore::ProgressRecord() const {
    GameSaveData progress = _progress->Capture("");
    progress.rankingEligible = false;
    return progress;
}

MineRunSave MineSaveStore::Header() const {
    MineRunSave record;
    record.format = std::string(MineRunSave::Format);
    record.levelId = std::string(LevelId);
    record.version = MineRunSave::CurrentVersion;
    record.progress = ProgressRecord();
    if (_player != nullptr) {
        record.playerPosition = _player->Position();
        record.playerYaw = _player->EulerAngles().y;
    }
    for (const MineCart* cart : _carts) {
        record.carts.push_back({cart->StableId(), cart->Active()});
    }
    return record;
}

MineRunSave MineSaveStore::Capture() const {
    MineRunSave record = Header();
    record.inventory = _field->Model()->Capture();
    return record;
}

bool MineSaveStore::Save() {
    return QueueSave() && WaitForPendingSave();
}

bool MineSaveStore::QueueSave() {
    if (!CanSave() || _progress == nullptr) {
        return false;
    }
    if (!CoinsAddUp()) {
        engine::Log::Error("Mine coin conservation failed: the stacks and the collected coins do not make 1,000,000.");
        Hold();
        return false;
    }
    auto snapshot = std::make_shared<MineSaveSnapshot>();
    snapshot->record = Header();
    snapshot->inventory = _field->Model()->CaptureRecords();
    snapshot->savePath = _savePath;
    snapshot->temp = Side(".tmp");
    // After a recovery the good ".bak" must survive until a save has replaced the damaged main file.
    snapshot->backup = _recoveredBackup ? std::filesystem::path() : Side(".bak");
    snapshot->interruption = ReplaceInterruption();
    _worker.Submit([snapshot] {
        snapshot->record.inventory = MinePileModel::EncodeInventory(snapshot->inventory);
        SaveFileWriter::Write(snapshot->savePath, snapshot->temp, snapshot->record.ToJson(), snapshot->backup,
                              snapshot->interruption);
    });
    return true;
}

bool MineSaveStore::WaitForPendingSave() {
    _worker.Wait();
    _lastWriteOk = true;
    Poll();
    return _lastWriteOk;
}

void MineSaveStore::Poll() {
    for (SaveWorkerReport& report : _worker.TakeReports()) {
        for (const engine::LogLine& line : report.log) {
            engine::Log::Write(line.type, line.message);
        }
        _lastWriteOk = report.written;
        if (!report.written) {
            engine::Log::Warning(std::string(SaveFailedText) + " " + report.failure);
            if (!_held) {
                _statusMessage = std::string(SaveFailedText);
            }
            continue;
        }
        _recoveredBackup = false;
        if (!_held) {
            _statusMessage.reset();
        }
    }
}

bool MineSaveStore::StartNewGame() {
    return PrepareRun(false);
}

bool MineSaveStore::ContinueCompletedRun() {
    if (_progress == nullptr || !_progress->IsComplete() ||
        _progress->CompletedVaults() >= std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    return PrepareRun(true);
}

bool MineSaveStore::PrepareRun(bool continuation) {
    const MinePileModel* model = _field != nullptr ? _field->Model() : nullptr;
    if (_progress == nullptr || model == nullptr || (continuation && !CanSave())) {
        return false;
    }
    // A save still being written would land over the prepared run.
    WaitForPendingSave();
    std::optional<std::filesystem::path> keptSave;
    try {
        MineRunSave record = Header();
        GameSaveData& progress = record.progress;
        if (continuation) {
            if (progress.completedVaults == 0) {
                progress.firstCompletionSeconds = progress.exactPlayTimeSeconds;
            }
            progress.completedVaults += 1;
        } else {
            progress = GameSaveData{};
            progress.levelId = record.levelId;
            progress.skillTreeId = _progress->SkillTree().Id();
        }
        progress.rankingEligible = false;
        progress.trapCoins = 0;
        progress.carriedCoins = 0;
        progress.collectedCoins = 0;
        progress.money = 0;
        progress.stationDeployed = false;
        progress.trapDeployed = false;
        progress.spilledGold.clear();
        progress.finalCoinStage = FinalCoinStage::Locked;
        progress.endingCurseSeen = false;
        progress.playTimeSeconds = 0.0f;
        progress.exactPlayTimeSeconds = 0.0;
        progress.unstuckUses = 0;

        MinePileModel fresh(model->Cells(), model->Pitch(), model->Rise(), model->InitialCoins());
        fresh.Settle(1024);
        record.inventory = fresh.Capture();
        record.playerPosition = _spawnPosition;
        record.playerYaw = _spawnYaw;
        if (!continuation) {
            for (std::size_t i = 0; i < _carts.size(); ++i) {
                record.carts[i].active = _carts[i]->StartsActive();
            }
        }

        const SaveFileWriter::TemporaryFile temp(Side(".new-game.tmp"));
        if (SaveFileWriter::IsFolder(_savePath)) {
            throw std::runtime_error("A save destination is a directory: " + _savePath.string());
        }
        std::error_code error;
        std::filesystem::create_directories(_savePath.parent_path(), error);
        if (error || !engine::File::WriteAllText(temp.Path(), record.ToJson())) {
            throw std::runtime_error("the prepared run could not be written to " + temp.Path().string());
        }
        // The old run's backup belongs to the old run: the prepared file has none until its first save.
        std::filesystem::remove(Side(".bak"), error);
        if (error) {
            throw std::runtime_error("the old backup could not be removed: " + error.message());
        }
        // A save that did not load (damaged, or from a newer game) may be the only copy of what it holds.
        const bool unloaded = _statusMessage == NewerVersionText || _statusMessage == UnreadableText;
        if (unloaded && engine::File::Exists(_savePath)) {
            keptSave =
                SaveFileText::KeepAside(_savePath, "The old Mine save",
                                        _statusMessage == NewerVersionText ? "it is from a newer game version"
                                                                           : "it is damaged or fails its checks");
            if (!keptSave) {
                throw std::runtime_error("the old save could not be kept aside");
            }
        }
        SaveFileWriter::Replace(temp.Path(), _savePath, std::filesystem::path(), ReplaceInterruption());
    } catch (const std::exception& error) {
        if (keptSave) {
            engine::File::Move(*keptSave, _savePath);
        }
        engine::Log::Warning(std::string(PrepareFailedText) + " " + error.what());
        _statusMessage = std::string(PrepareFailedText);
        return false;
    }
    _statusMessage.reset();
    _canSave = false;
    _recoveredBackup = false;
    return true;
}

} // namespace velmora
