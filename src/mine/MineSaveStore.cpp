#include "mine/MineSaveStore.h"

#include "mine/MineCart.h"
#include "mine/MineCoinField.h"

#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/SaveFileText.h"
#include "run/SaveServices.h"
#include "run/SaveSlots.h"

#include "progression/SkillTreeDefinition.h"

#include "engine/core/Transform.h"
#include "engine/io/File.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace velmora {

namespace {

bool Finite(const engine::Vector3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

} // namespace

MineSaveStore::~MineSaveStore() = default;

void MineSaveStore::Initialize(GameProgressManager* progress, MineCoinField* field, engine::Transform* player,
                               std::vector<MineCart*> carts, std::optional<std::filesystem::path> path) {
    if (_progress != nullptr || progress == nullptr) {
        return;
    }
    const LevelDefinition* level = progress->Level();
    if (level == nullptr || level->id != LevelId) {
        throw std::logic_error("Mine saves cannot be used by the Vault.");
    }
    _progress = progress;
    _field = field;
    _player = player;
    _carts = std::move(carts);
    if (_player != nullptr) {
        _spawnPosition = _player->Position();
        _spawnYaw = _player->EulerAngles().y;
    }

    GameSaveData fresh;
    fresh.levelId = level->id;
    fresh.skillTreeId = _progress->SkillTree().Id();
    fresh.rankingEligible = false;
    _progress->Restore(fresh);

    ISaveSelection& selection = SaveServices::Selection();
    _slot = selection.SelectedSaveSlot();
    _savePath = path ? *path : SaveSlots::GamePath(level, _slot);
    // Left by a write that a crash cut short; on a full disk their space would make the next writes fail too.
    for (const std::string_view suffix : {".tmp", ".new-game.tmp"}) {
        engine::File::Delete(Side(suffix));
    }

    if (selection.ConsumeFreshStart()) {
        _canSave = true;
        Save();
        return;
    }
    std::error_code error;
    const bool anyFile = std::filesystem::exists(_savePath, error) || std::filesystem::exists(Side(".bak"), error);
    if (!anyFile || TryLoad(_savePath)) {
        _canSave = true;
        return;
    }
    if (_statusMessage == NewerVersionText) {
        return;
    }
    if (TryLoad(Side(".bak"))) {
        _canSave = true;
        _recoveredBackup = true;
        _statusMessage = std::string(RecoveredText);
        return;
    }
    _statusMessage = std::string(UnreadableText);
}

bool MineSaveStore::TryLoad(const std::filesystem::path& path) {
    const std::optional<std::string> text = SaveFileText::Read(path);
    if (!text) {
        return false;
    }
    const std::optional<MineRunSave> record = MineRunSave::FromJson(*text);
    if (record && record->format == MineRunSave::Format) {
        if (record->version >= 2) {
            _statusMessage = std::string(NewerVersionText);
            return false;
        }
        return Restore(*record);
    }
    // A plain run-state file of the mine with no progress yet: its skills and settings apply to fresh coins.
    const std::optional<GameSaveData> plain = GameSaveData::FromJson(*text);
    if (!plain || !LevelCatalog::MatchesSave(&*plain, _progress->Level()) ||
        plain->version > GameSaveData::CurrentVersion || plain->collectedCoins != 0 || plain->carriedCoins != 0 ||
        plain->money != 0 || plain->completedVaults != 0 || !plain->granularPileBase64.empty() ||
        !plain->coinDensityBase64.empty()) {
        return false;
    }
    _progress->Restore(*plain);
    return true;
}

bool MineSaveStore::ValidProgress(const GameSaveData& data, const LevelDefinition& level) const {
    if (!LevelCatalog::MatchesSave(&data, &level) || data.version < 29 || data.version > GameSaveData::CurrentVersion ||
        data.rankingEligible) {
        return false;
    }
    if (data.collectedCoins < 0 || data.collectedCoins > MineCoinField::Inventory || data.carriedCoins < 0 ||
        data.carriedCoins > data.collectedCoins || data.money < 0 ||
        data.money > data.collectedCoins - data.carriedCoins) {
        return false;
    }
    if (data.trapCoins != 0 || data.completedVaults < 0 || data.trapDeployed || data.stationDeployed ||
        !data.spilledGold.empty()) {
        return false;
    }
    if (!GameProgressManager::ValidFinalCoin(data) || !GameProgressManager::ValidUnstuckPenalty(data)) {
        return false;
    }
    if (!std::isfinite(data.exactPlayTimeSeconds) || data.exactPlayTimeSeconds < 0.0 ||
        !std::isfinite(data.firstCompletionSeconds) || data.firstCompletionSeconds < 0.0) {
        return false;
    }
    const SkillTreeDefinition& tree = _progress->SkillTree();
    return std::all_of(data.learnedSkills.begin(), data.learnedSkills.end(),
                       [&tree](SkillId skill) { return tree.Get(skill) != nullptr; });
}

bool MineSaveStore::Restore(const MineRunSave& run) {
    const LevelDefinition* level = _progress != nullptr ? _progress->Level() : nullptr;
    MinePileModel* model = _field != nullptr ? _field->Model() : nullptr;
    if (level == nullptr || model == nullptr || run.format != MineRunSave::Format ||
        run.version != MineRunSave::CurrentVersion || run.levelId != level->id ||
        !ValidProgress(run.progress, *level)) {
        return false;
    }
    if (!Finite(run.playerPosition) || !std::isfinite(run.playerYaw)) {
        return false;
    }
    engine::Bounds room = _field->WorldBounds();
    room.extents += engine::Vector3{PositionMarginXZ, PositionMarginY, PositionMarginXZ};
    if (!room.Contains(run.playerPosition) || run.playerPosition.y < LowestPositionY) {
        return false;
    }
    if (run.carts.size() != _carts.size()) {
        return false;
    }
    std::unordered_set<std::string> seen;
    for (const MineCartSave& entry : run.carts) {
        const bool known = std::any_of(_carts.begin(), _carts.end(),
                                       [&entry](const MineCart* cart) { return cart->StableId() == entry.id; });
        if (!known || !seen.insert(entry.id).second) {
            return false;
        }
    }
    if (!model->TryRestore(run.inventory, MineCoinField::Inventory - run.progress.collectedCoins)) {
        return false;
    }
    _progress->Restore(run.progress);
    for (const MineCartSave& entry : run.carts) {
        for (MineCart* cart : _carts) {
            if (cart->StableId() == entry.id) {
                cart->SetActive(entry.active);
            }
        }
    }
    _hasRestoredPosition = true;
    _restoredPosition = run.playerPosition;
    _restoredYaw = run.playerYaw;
    _field->RefreshSurfaces(true);
    return true;
}

std::filesystem::path MineSaveStore::Side(std::string_view suffix) const {
    return SaveFileText::WithSuffix(_savePath, suffix);
}

} // namespace velmora
