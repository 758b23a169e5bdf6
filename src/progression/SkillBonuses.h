#pragma once

#include "engine/io/Json.h"

namespace velmora {

/// The bonus record of one skill node: 59 single-precision floats, all zero by default, copied whole.
/// A field whose name ends in `Growth` holds the natural logarithm of a multiplier: records combine by addition
/// and the consumer multiplies its base value by e raised to the sum (doubling is ln 2 = 0.6931). The other fields
/// are plain amounts added to a base. Field order is fixed (it is also the order of the saved JSON form).
struct SkillBonuses {
    float CarryGrowth = 0.0f;           ///< log: bag capacity
    float DepositGrowth = 0.0f;         ///< log: deposit speed
    float HandSpeedGrowth = 0.0f;       ///< log: tool speed of all tools
    float HandCoinGrowth = 0.0f;        ///< log: coins per grab of the hands
    float HandRadiusGrowth = 0.0f;      ///< log: pickup radius of all tools
    float ShovelSpeedGrowth = 0.0f;     ///< log: tool speed of all tools
    float ShovelCoinGrowth = 0.0f;      ///< log: coins per use of every tool
    float MagnetSpeedGrowth = 0.0f;     ///< log: tool speed of all tools
    float MagnetCoinGrowth = 0.0f;      ///< log: coins per use of every tool
    float HandlingGrowth = 0.0f;        ///< log: tool speed of all tools
    float EffectRecoveryGrowth = 0.0f;  ///< log: recovery of the passive pickup effects (shortens cooldowns)
    float HeavyRadiusGrowth = 0.0f;     ///< log: heavy-strike radius
    float ChainRangeGrowth = 0.0f;      ///< log: lightning jump distance
    float ChainBatchGrowth = 0.0f;      ///< log: lightning coin limit per patch
    float Jump = 0.0f;                  ///< amount: the jump height multiplier is 1 + Jump
    float Relay = 0.0f;                 ///< amount: additional deposit stations (rounded half to even)
    float HeavyChance = 0.0f;           ///< fraction: heavy-strike chance
    float ChainChance = 0.0f;           ///< fraction: lightning chance
    float HeavyPowerGrowth = 0.0f;      ///< log: heavy-strike coin limit
    float ShoeCoinGrowth = 0.0f;        ///< log: salvage shoes' coin limit per pulse
    float ShoeSpeedGrowth = 0.0f;       ///< log: salvage shoes' pickup speed
    float ShoeRadius = 0.0f;            ///< metres: salvage shoes' pickup radius
    float EffectChance = 0.0f;          ///< fraction: chance of both heavy strike and lightning
    float ToolCoinGrowth = 0.0f;        ///< log: coins per use of every tool
    float ToolFlatCoins = 0.0f;         ///< coins: extra coins per tool use
    float PumpFraction = 0.0f;          ///< fraction: share of bag capacity moved per bag-pump cycle
    float PumpIntervalReduction = 0.0f; ///< seconds: shortening of the bag-pump interval
    float ChuteGrowth = 0.0f;           ///< log: automatic chute drainage rate
    float OverdriveSeconds = 0.0f;      ///< seconds: chute overdrive duration
    float FlushGrowth = 0.0f;           ///< log: chute flush batch of the v1.0 tree (20 coins x e^x)
    float FlushSpeedGrowth = 0.0f;      ///< log: chute flush interval (15 s x e^-x)
    float OverdrivePower = 0.0f;        ///< amount: the chute overdrive multiplier is 3 + x
    float OverdriveFlushGrowth = 0.0f;  ///< log: further shortening of the flush interval during overdrive
    float TwoHandedPower = 0.0f;        ///< amount: two-handed pull strength, in normal grabs
    float TwoHandedBagFraction = 0.0f;  ///< fraction: share of bag capacity that a two-handed pull harvests
    float TwoHandedWindow = 0.0f;       ///< seconds: two-handed sweet-spot duration
    float TwoHandedChargeSpeed = 0.0f;  ///< seconds: the sweet spot is reached sooner
    float TwoHandedRecovery = 0.0f;     ///< seconds: hand pickup recovers sooner after a two-handed pull
    float TwoHandedRadiusGrowth = 0.0f; ///< log: two-handed pull radius
    float TwoHandedCombo = 0.0f;        ///< fraction: perfect-grip streak strength per level
    float HandReach = 0.0f;             ///< fraction: reach of all tools as a share of base reach
    float GhostPowerGrowth = 0.0f;      ///< log: ghost-hand coins per grab
    float PocketBankGrowth = 0.0f;      ///< log: pocket bank collection rate
    float ShovelRadiusCap = 0.0f;       ///< metres: raises the shovel scoop radius cap of 1.5 m
    float Carry = 0.0f;                 ///< amount: unread
    float Movement = 0.0f;              ///< fraction: the movement speed multiplier is 1 + x
    float EmptyMovement = 0.0f;         ///< amount: unread
    float Deposit = 0.0f;               ///< amount: unread
    float Intake = 0.0f;                ///< metres: deposit station intake radius
    float Speed = 0.0f;                 ///< amount: unread
    float Capacity = 0.0f;              ///< amount: unread
    float Radius = 0.0f;                ///< amount: unread
    float Reach = 0.0f;                 ///< fraction: reach of all tools as a share of base reach
    float ShovelCapacity = 0.0f;        ///< amount: unread
    float ShovelRadius = 0.0f;          ///< fraction: pickup radius multiplier 1 + ShovelRadius + PoweredRadius
    float PoweredCapacity = 0.0f;       ///< amount: unread
    float PoweredSpeed = 0.0f;          ///< amount: unread
    float PoweredRadius = 0.0f;         ///< fraction: pickup radius (with ShovelRadius)
    float RushDuration = 0.0f;          ///< seconds: the gold rush lasts 20 s + x

    /// Number of fields.
    static constexpr int FieldCount = 59;

    /// Adds each field of `other` to the same field of this record.
    void Add(const SkillBonuses& other);

    bool operator==(const SkillBonuses&) const = default;
};

VELMORA_JSON_RECORD(SkillBonuses, CarryGrowth, DepositGrowth, HandSpeedGrowth, HandCoinGrowth, HandRadiusGrowth,
                    ShovelSpeedGrowth, ShovelCoinGrowth, MagnetSpeedGrowth, MagnetCoinGrowth, HandlingGrowth,
                    EffectRecoveryGrowth, HeavyRadiusGrowth, ChainRangeGrowth, ChainBatchGrowth, Jump, Relay,
                    HeavyChance, ChainChance, HeavyPowerGrowth, ShoeCoinGrowth, ShoeSpeedGrowth, ShoeRadius,
                    EffectChance, ToolCoinGrowth, ToolFlatCoins, PumpFraction, PumpIntervalReduction, ChuteGrowth,
                    OverdriveSeconds, FlushGrowth, FlushSpeedGrowth, OverdrivePower, OverdriveFlushGrowth,
                    TwoHandedPower, TwoHandedBagFraction, TwoHandedWindow, TwoHandedChargeSpeed, TwoHandedRecovery,
                    TwoHandedRadiusGrowth, TwoHandedCombo, HandReach, GhostPowerGrowth, PocketBankGrowth,
                    ShovelRadiusCap, Carry, Movement, EmptyMovement, Deposit, Intake, Speed, Capacity, Radius, Reach,
                    ShovelCapacity, ShovelRadius, PoweredCapacity, PoweredSpeed, PoweredRadius, RushDuration)

} // namespace velmora
