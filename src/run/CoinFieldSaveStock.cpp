#include "run/CoinFieldSaveStock.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularPileModel.h"

namespace velmora {

bool CoinFieldSaveStock::UsesGranularPile() const {
    return _field.UsesGranularPile();
}

std::string CoinFieldSaveStock::DensityString() const {
    return _field.EncodeDensity();
}

std::string CoinFieldSaveStock::PileString() const {
    return _field.EncodeDensity();
}

std::function<std::string()> CoinFieldSaveStock::PileSnapshot() const {
    const GranularCoinPile* pile = _field.Granular();
    const GranularPileModel* model = pile != nullptr ? pile->Model() : nullptr;
    if (model == nullptr) {
        return ISavedCoinStock::PileSnapshot();
    }
    // Only the raw stream is copied here; compressing and encoding it is the slow part and needs no pile.
    return [stream = model->CaptureStream()] { return GranularPileModel::EncodeStream(stream); };
}

std::string CoinFieldSaveStock::NewFullPileString() const {
    const GranularCoinPile* pile = _field.Granular();
    const GranularPileModel* model = pile != nullptr ? pile->Model() : nullptr;
    if (model == nullptr) {
        return {};
    }
    const GranularPileModel fresh(model->Size(), model->Pitch(), model->Rise(), model->InitialCoins(), model->FirstId(),
                                  std::nullopt, model->Geometry());
    return fresh.Capture();
}

bool CoinFieldSaveStock::RestorePile(std::string_view pile, std::int32_t removedCoins) {
    return _field.TryDecodeDensity(pile, removedCoins);
}

bool CoinFieldSaveStock::RestoreDensity(std::string_view density, std::int32_t removedCoins) {
    return _field.TryDecodeDensity(density, removedCoins);
}

bool CoinFieldSaveStock::MigrateLegacyDensity(std::string_view density, std::int32_t collectedCoins) {
    return _field.MigrateLegacyDensity(density, collectedCoins);
}

void CoinFieldSaveStock::MigrateToCarpet(std::int32_t removedCoins) {
    _field.MigrateToCarpet(removedCoins);
}

void CoinFieldSaveStock::RefreshLoadedPile() {
    GranularCoinPile* pile = _field.Granular();
    if (pile == nullptr || pile->Model() == nullptr) {
        return;
    }
    // A pile that came back as it was saved is left as it stood, still flowing where it was; one laid afresh
    // from an older save is settled first. Collision is wanted at once so that the player lands on the surface.
    if (pile->Model()->LaidAfresh()) {
        pile->Model()->SettleForSpawn();
    }
    pile->RefreshCollision();
    pile->RefreshInstances();
}

} // namespace velmora
