#include "run/SaveManager.h"

#include "run/BankingProfiles.h"
#include "run/BankingReceipt.h"
#include "run/LevelCatalog.h"
#include "run/SaveFileText.h"
#include "run/SaveRecordChecks.h"
#include "run/SaveStatus.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"

#include <exception>
#include <system_error>

namespace velmora {

namespace {

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

void SaveManager::Load() {
    if (_loaded || _progress == nullptr || (_coinField == nullptr && !Prototype())) {
        return;
    }
    _loaded = true;
    const std::filesystem::path backup = Side(".bak");
    if (!Exists(_savePath) && !Exists(backup)) {
        if (_testingSave || Prototype()) {
            RestoreEmptyRecord();
        }
        _canSave = true;
        return;
    }
    if (TryFile(_savePath)) {
        _canSave = true;
        return;
    }
    // A save from a newer game must survive untouched, so its older backup is not loaded in its place either.
    if (_statusMessage == SaveStatus::NewerVersion) {
        return;
    }
    if (TryFile(backup)) {
        _canSave = true;
        _recoveredFromBackup = true;
        _statusMessage = std::string(SaveStatus::RecoveredFromBackup);
        return;
    }
    _statusMessage = std::string(SaveStatus::Unreadable);
    engine::Log::Warning(*_statusMessage);
}

void SaveManager::RestoreEmptyRecord() {
    const LevelDefinition* level = _progress->Level();
    GameSaveData record;
    record.levelId = level != nullptr ? level->id : std::string();
    record.skillTreeId = _progress->SkillTree().Id();
    if (level != nullptr && level->id == "vault") {
        record.vaultRulesetId = _progress->VaultRulesetId();
    }
    record.testingLoadout = _testingSave;
    record.rankingEligible = false;
    record.achievementsEligible = false;
    _progress->Restore(record);
}

std::optional<GameSaveData> SaveManager::ReadRecord(const std::filesystem::path& path,
                                                    std::optional<std::string>& status) const {
    const std::optional<std::string> text = SaveFileText::Read(path);
    std::optional<GameSaveData> record = text ? GameSaveData::FromJson(*text) : std::nullopt;
    if (!record) {
        return std::nullopt;
    }
    const LevelDefinition* level = _progress->Level();
    if (record->version > GameSaveData::CurrentVersion) {
        status = std::string(SaveStatus::NewerVersion);
        return std::nullopt;
    }
    if (!LevelCatalog::MatchesSave(&*record, level) || record->testingLoadout != _testingSave) {
        status = std::string(SaveStatus::OtherLevel);
        return std::nullopt;
    }
    if (!SaveRecordChecks::Passes(*record, *level)) {
        return std::nullopt;
    }
    return record;
}

bool SaveManager::TryFile(const std::filesystem::path& path) {
    try {
        const std::optional<GameSaveData> record = ReadRecord(path, _statusMessage);
        const LevelDefinition* level = _progress->Level();
        if (!record || (!level->prototype && !RestoreCoinStock(*record, path))) {
            return false;
        }
        _statisticsRunId = LifetimeCoinStats::RunId(*record, *level);
        _statisticsOwnerId = record->statisticsOwnerId.empty() ? _stats->OwnerId() : record->statisticsOwnerId;
        _statisticsValid = !record->testingLoadout && BankingReceipt::Valid(&*record) &&
                           BankingProfiles::MayCredit(record->statisticsOwnerId, _stats->OwnerId());
        _validatedVaultIndex = record->version >= 24 ? record->completedVaults : 0;
        _progress->Restore(*record);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("Carrowmere save could not be loaded: ") + error.what());
        return false;
    }
}

// The last check of a record, and the first change it makes: the coin stock must decode for exactly the coins the
// record says are gone (the final coin on its podium is gone from the stock but not yet collected).
bool SaveManager::RestoreCoinStock(const GameSaveData& data, const std::filesystem::path& path) {
    const std::int32_t removed = data.collectedCoins + SaveRecordChecks::PodiumCoinsInSave(data);
    if (!Granular()) {
        return _coinField->RestoreDensity(data.coinDensityBase64, removed);
    }
    if (data.version < 5) {
        if (!_coinField->MigrateLegacyDensity(data.coinDensityBase64, data.collectedCoins)) {
            return false;
        }
        const std::filesystem::path original = Side(".pre-granular");
        if (!Exists(original) && !engine::File::Copy(path, original)) {
            engine::Log::Warning("The save from before the granular pile could not be kept as " + original.string());
        }
        return true;
    }
    if (!_coinField->RestorePile(data.granularPileBase64, removed)) {
        return false;
    }
    if (data.pileProfileVersion <= 0) {
        _coinField->MigrateToCarpet(removed);
    }
    return true;
}

} // namespace velmora
