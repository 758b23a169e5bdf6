#include "run/SaveManager.h"

#include "run/BankingProfiles.h"
#include "run/CoinFieldSaveStock.h"
#include "run/GameProgressSavedRun.h"
#include "run/SaveFileText.h"
#include "run/SaveServices.h"
#include "run/SaveSlots.h"
#include "run/SaveStatus.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"
#include "engine/io/Guid.h"

namespace velmora {

namespace {

constexpr double FlushIntervalSeconds = 30.0;

} // namespace

SaveManager::SaveManager() = default;

SaveManager::~SaveManager() = default;

void SaveManager::Initialize(ISavedCoinStock* coinField, ISavedRun* progress, const std::filesystem::path& savePath) {
    if (_loaded || _initialized) {
        return;
    }
    _initialized = true;
    ISaveSelection& selection = SaveServices::Selection();
    _slot = selection.SelectedSaveSlot();
    _coinField = coinField;
    _progress = progress;
    const LevelDefinition* level = progress != nullptr ? progress->Level() : nullptr;
    if (!savePath.empty()) {
        _savePath = savePath;
    } else if (level != nullptr) {
        _savePath = SaveSlots::GamePath(level, _slot);
        if (_testingSave && level->id == "vault") {
            _savePath = TestingSavePath(_savePath);
        }
    }
    _statisticsRunId = engine::Guid::NewGuid();
    // Left by a write that a crash cut short; on a full disk their space would make the next writes fail too.
    if (!_savePath.empty()) {
        for (const std::string_view suffix : {".tmp", ".new-game.tmp", ".freeplay.tmp"}) {
            engine::File::Delete(Side(suffix));
        }
    }

    if (!savePath.empty()) {
        _stats = std::make_unique<LifetimeCoinStats>(LifetimeCoinStats::BesideSave(savePath), std::string());
        _customStatisticsPath = true;
    } else {
        _stats = BankingProfiles::OpenDefault();
    }
    _statisticsOwnerId = _stats->OwnerId();

    if (level != nullptr && level->id == "vault" && progress->CollectedCoins() == 0 &&
        progress->SpentSkillPoints() == 0) {
        progress->ConfigureVaultRuleset(selection.SelectedVaultRuleset());
    }
    if (selection.ConsumeFreshStart() && !StartNewGame()) {
        engine::Log::Warning("Fresh start failed; loading the existing save instead.");
    }
    Load();
    FlushLifetimeCoins();
    if (Granular()) {
        _coinField->RefreshLoadedPile();
    }
}

void SaveManager::Initialize(CoinFieldManager* coinField, GameProgressManager* progress,
                             const std::filesystem::path& savePath) {
    if (_loaded || _initialized) {
        return;
    }
    _ownedCoinField = coinField != nullptr ? std::make_unique<CoinFieldSaveStock>(*coinField) : nullptr;
    _ownedProgress = progress != nullptr ? std::make_unique<GameProgressSavedRun>(*progress) : nullptr;
    Initialize(_ownedCoinField.get(), _ownedProgress.get(), savePath);
}

void SaveManager::ConfigureTestingSave(bool testingSave) {
    _testingSave = testingSave;
}

bool SaveManager::Prototype() const {
    const LevelDefinition* level = _progress != nullptr ? _progress->Level() : nullptr;
    return level != nullptr && level->prototype;
}

bool SaveManager::Granular() const {
    return _coinField != nullptr && _coinField->UsesGranularPile();
}

std::filesystem::path SaveManager::Side(std::string_view suffix) const {
    return SaveFileText::WithSuffix(_savePath, suffix);
}

bool SaveManager::SaveLifetimeCoins() {
    return FlushLifetimeCoins();
}

void SaveManager::Update() {
    RaiseSaveReports();
    const double now = engine::Time::realtimeSinceStartup();
    if (now >= _nextFlushTime) {
        _nextFlushTime = now + FlushIntervalSeconds;
        FlushLifetimeCoins();
    }
}

void SaveManager::OnDisable() {
    // Leaving the vault: the save in flight finishes before the scene goes.
    WaitForPendingSave();
    FlushLifetimeCoins();
}

void SaveManager::OnApplicationQuit() {
    // Closing the window is a quit too; without this save the progress since the last save would be lost.
    const LevelDefinition* level = _progress != nullptr ? _progress->Level() : nullptr;
    if (_canSave && level != nullptr && level->id == "vault") {
        Save();
    }
    WaitForPendingSave();
    FlushLifetimeCoins();
}

void SaveManager::OnApplicationPause(bool paused) {
    if (!paused) {
        return;
    }
    if (engine::Application::IsMobilePlatform() && _canSave) {
        Save();
    }
    FlushLifetimeCoins();
}

void SaveManager::OnApplicationFocus(bool focused) {
    OnApplicationPause(!focused);
}

} // namespace velmora
