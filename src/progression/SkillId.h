#pragma once

#include <cstdint>

namespace velmora {

/// Identity of a skill node; saved in run saves, so the values never change. Only the ids of an older tree and the
/// six vault branch roots have names; every other id is a computed number: a vault base node is
/// 1000 + 100 x branch + 10 x track + rank, the catalog passes add development steps, cards, lane fillers and
/// chute nodes, and authored nodes of other levels are 1,000,000 and above.
enum class SkillId : std::int32_t {
    // Ids of an older tree: the vault catalogs build none of them.
    DeepPockets = 0,
    Packing = 1,
    QuickBank = 2,
    HaulMomentum = 3,
    WideHopper = 4,
    Bottomless = 5,
    Valet = 6,
    Nimble = 7,
    QuickHands = 8,
    KeenEdge = 9,
    LightFoot = 10,
    HeavyScoop = 11,
    GoldRush = 12,
    Artisan = 13,
    Attraction = 14,
    LongReach = 15,
    WideSweep = 16,
    FocusedPull = 17,
    Overdrive = 18,
    Railgun = 19,
    Maelstrom = 20,
    BalancedLoad = 21,
    ReinforcedSeams = 22,
    CargoRig = 23,
    RoyalSatchel = 24,
    SureFoot = 25,
    Marathon = 26,
    Cushioning = 27,
    LuckyCharm = 28,
    VaultBuddy = 29,
    WristWork = 30,
    LongHandle = 31,
    BroadBlade = 32,
    EdgePolish = 33,
    Clockwork = 34,
    Afterglow = 35,
    QuickReturn = 36,
    CoinWhisper = 37,
    FieldCoils = 38,
    TwinCoils = 39,
    Horizon = 40,
    Slipstream = 41,
    GravityWell = 42,
    ExpressChute = 43,
    HopperMouth = 44,
    HotPipeline = 45,
    BatchBanking = 46,
    RoyalCoupler = 47,
    ConveyorSoul = 48,
    VelvetLining = 49,
    // Vault branch roots.
    HandTraining = 1000,
    BagTraining = 1100,
    DepositTraining = 1200,
    MovementTraining = 1300,
    UnlockShovel = 1400,
    UnlockMagnet = 1500,
};

/// The id with number `value`.
constexpr SkillId ToSkillId(std::int32_t value) {
    return static_cast<SkillId>(value);
}
/// The number of `id`.
constexpr std::int32_t ToInt(SkillId id) {
    return static_cast<std::int32_t>(id);
}

} // namespace velmora
