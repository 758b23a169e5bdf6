/*
 * Keeps one process-wide table of upgrades, built on the first call to Defaults and shared by
 * later calls. Get treats the id as an index into that table, so the rows must stand in
 * enumeration order. Spans and row pointers refer to static storage and stay usable while the
 * program runs normally.
 */
#include "progression/InfrastructureCatalog.h"

#include "progression/CatalogIndex.h"

namespace velmora {

std::span<const InfrastructureDefinition> InfrastructureCatalog::Defaults() {
    static const std::vector<InfrastructureDefinition> defaults = CreateDefaults();
    return defaults;
}

std::vector<InfrastructureDefinition> InfrastructureCatalog::CreateDefaults() {
    using I = InfrastructureUpgradeId;
    // Moving a row would make Get return another upgrade's price and text. The last three values
    // of a row are rank count, base price and price growth.
    return {
        {I::DepositStation, "REFINERY HEART", "Advance Deposit Station I through III.",
         "Faster intake; Tier III auto-deposits nearby gold", 2, 650, 3.2f},
        {I::AdditionalDepositStations, "DEEP RELAY NETWORK", "Bring deposit machinery online on lower layers.",
         "Unlocks one deeper station per rank", 5, 900, 1.8f},
        {I::ConveyorBelts, "OREFLOW CONVEYORS", "Activate belt lines around cleared processing floors.",
         "Extends belts and boosts network throughput", 3, 1250, 2.0f},
        {I::CoinChutes, "GRAVITY VEINS", "Open armored chutes between bunker layers.",
         "Adds vertical routes and boosts network throughput", 3, 1600, 2.45f},
        {I::CargoElevator, "ATLAS CARGO LIFT", "Authorize one deeper numbered stop per rank.",
         "Then excavate its shaft and landing to run the lift", 5, 1200, 2.15f},
    };
}

const InfrastructureDefinition* InfrastructureCatalog::Get(InfrastructureUpgradeId id) {
    return RowAt(Defaults(), id);
}

} // namespace velmora
