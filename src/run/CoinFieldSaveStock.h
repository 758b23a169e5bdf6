#pragma once

#include "run/ISavedCoinStock.h"

namespace velmora {

class CoinFieldManager;

/// The vault's coin field as the save manager reaches it: its save strings and migrations go through the facade,
/// a new full pile copies the scene pile's dimensions, coin count, first id and air spaces. Does not own the field.
class CoinFieldSaveStock final : public ISavedCoinStock {
public:
    explicit CoinFieldSaveStock(CoinFieldManager& field) : _field(field) {}

    bool UsesGranularPile() const override;
    std::string DensityString() const override;
    std::string PileString() const override;
    std::function<std::string()> PileSnapshot() const override;
    std::string NewFullPileString() const override;
    bool RestorePile(std::string_view pile, std::int32_t removedCoins) override;
    bool RestoreDensity(std::string_view density, std::int32_t removedCoins) override;
    bool MigrateLegacyDensity(std::string_view density, std::int32_t collectedCoins) override;
    void MigrateToCarpet(std::int32_t removedCoins) override;
    void RefreshLoadedPile() override;

private:
    CoinFieldManager& _field;
};

} // namespace velmora
