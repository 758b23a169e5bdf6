#pragma once

#include <cstdint>

namespace velmora {

/// The vault skill nodes whose mere presence the run state reads, named by what they change. Ids are
/// 1000 + 100 x branch + 10 x track + rank for base nodes, 20000s for late specialties and
/// 30000 + 100 x branch + 10 x track + step for lane fillers. Authored trees of other levels can hold them too.
namespace RunSkillNodes {

// MOMENTUM (hands)
inline constexpr std::int32_t FlowState = 1002;
inline constexpr std::int32_t KeepRolling = 1006;
inline constexpr std::int32_t FlowBatch = 1008;
inline constexpr std::int32_t GhostHands = 1012;
inline constexpr std::int32_t ThreeGhostHands = 1014;
inline constexpr std::int32_t GhostHandsSearch = 1016;
inline constexpr std::int32_t SixthGhostHand = 1018;
inline constexpr std::int32_t TwoHandedTechnique = 1021;
inline constexpr std::int32_t HalfFullSpeed = 1026;
inline constexpr std::int32_t MasterGripDepth = 30022;
inline constexpr std::int32_t PersistentMasterGrip = 30023;

// DEPOSITS
inline constexpr std::int32_t StationTierTwo = 1203;
inline constexpr std::int32_t StationTierThree = 1206;
inline constexpr std::int32_t GoldRush = 1208;
/// Station rank 1 opens with this node; ranks 2 to 5 with this node + rank.
inline constexpr std::int32_t FirstStationRank = 1211;
inline constexpr std::int32_t AutoDeposit = 1217;
inline constexpr std::int32_t PocketBankDeposits = 1224;
/// Cash flow in vault-1.2, the working deposit elsewhere.
inline constexpr std::int32_t PocketBankBoost = 1225;
/// The express counter in vault-1.2, ghost delivery elsewhere.
inline constexpr std::int32_t PocketBankDelivery = 1226;
inline constexpr std::int32_t PocketBankFinalRange = 30222;

// SALVAGE
inline constexpr std::int32_t MagneticShoes = 1308;
inline constexpr std::int32_t BagPump = 1321;
inline constexpr std::int32_t OverflowPump = 1328;

// EXCAVATION (shovel)
inline constexpr std::int32_t HeavyStrike = 1402;
inline constexpr std::int32_t Aftershock = 1404;
inline constexpr std::int32_t DeepImpact = 1406;
inline constexpr std::int32_t WorldBreaker = 1408;
inline constexpr std::int32_t PowerScoop = 1411;
inline constexpr std::int32_t Jackhammer = 1412;
inline constexpr std::int32_t JackhammerRefit = 1414;
inline constexpr std::int32_t WideJackhammer = 1416;
inline constexpr std::int32_t HalfFullHeavyStrike = 1426;
inline constexpr std::int32_t JackhammerPowerFirst = 30411;
inline constexpr std::int32_t JackhammerPowerSecond = 30412;

// ATTRACTION (magnet)
inline constexpr std::int32_t StaticDischarge = 1502;
inline constexpr std::int32_t ExtendedChain = 1504;
inline constexpr std::int32_t Superconductor = 1506;
inline constexpr std::int32_t ChainStorm = 1508;
inline constexpr std::int32_t LongFocus = 1518;
inline constexpr std::int32_t MagnetPulse = 1522;
inline constexpr std::int32_t WidePulse = 1524;
inline constexpr std::int32_t BankedCharge = 1526;
inline constexpr std::int32_t QuickPulse = 1527;
inline constexpr std::int32_t ShortFocus = 1528;
inline constexpr std::int32_t PulseRadiusFiller = 30521;
inline constexpr std::int32_t PulseBatchFirst = 30522;
inline constexpr std::int32_t PulseBatchSecond = 30523;
inline constexpr std::int32_t ChainSpecialty = 20502;

// CHUTES
inline constexpr std::int32_t ChuteRoot = 1600;
/// The vault-1.0 chute track: nodes 1601 to 1608 each add a rank.
inline constexpr std::int32_t FirstLegacyChuteRank = 1601;
inline constexpr std::int32_t LastLegacyChuteRank = 1608;
inline constexpr std::int32_t ChuteFlush = 1611;
inline constexpr std::int32_t ChuteOverdrive = 1621;

} // namespace RunSkillNodes
} // namespace velmora
