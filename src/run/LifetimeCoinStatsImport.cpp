#include "run/LifetimeCoinStats.h"

#include "run/BankingProfiles.h"
#include "run/BankingReceipt.h"
#include "run/GameSaveData.h"
#include "run/LevelCatalog.h"
#include "run/SaveFileText.h"
#include "run/SaveRecordChecks.h"

namespace velmora {

namespace {

// An ordinary save of `level` whose banking fields make sense; anything else is passed over for the next copy.
bool Creditable(const GameSaveData& record, const LevelDefinition& level) {
    return LevelCatalog::MatchesSave(&record, &level) && !record.testingLoadout &&
           record.version <= GameSaveData::CurrentVersion && SaveRecordChecks::ValidCounts(record) &&
           SaveRecordChecks::ValidSpills(record) && SaveRecordChecks::ValidFinalCoin(record);
}

} // namespace

void LifetimeCoinStats::ImportSave(const std::filesystem::path& path, const LevelDefinition* level) {
    if (level == nullptr || level->prototype || !_available) {
        return;
    }
    for (const std::filesystem::path& candidate : {path, SaveFileText::WithSuffix(path, ".bak")}) {
        const std::optional<std::string> text = SaveFileText::Read(candidate);
        const std::optional<GameSaveData> record = text ? GameSaveData::FromJson(*text) : std::nullopt;
        if (!record || !Creditable(*record, *level)) {
            continue;
        }
        if (!BankingProfiles::MayCredit(record->statisticsOwnerId, _ownerId)) {
            _historyIssue = std::string(OtherAccountIssue);
        } else if (!BankingReceipt::Valid(&*record)) {
            _historyIssue = std::string(RecoveryIssue);
        } else {
            const std::int32_t vaults = record->version >= 24 ? record->completedVaults : 0;
            RecordVault(RunId(*record, *level), vaults, BankingReceipt::Banked(*record));
        }
        return;
    }
}

bool LifetimeCoinStats::ImportLegacy(const std::filesystem::path& path) {
    const std::optional<std::string> text = SaveFileText::Read(path);
    return text && ImportLegacySnapshot(*text);
}

} // namespace velmora
