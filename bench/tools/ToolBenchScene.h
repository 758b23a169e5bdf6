#pragma once

// The tool benchmarks' scene, built once for the process: a floor, the vault's full default pile (56 x 56 columns,
// 1,000,000 coins) under its field, a run state with every tool and two bags learned, and the player with the body,
// the tool controller and cosmetic flights.

#include "progression/ToolId.h"

#include "engine/math/Vector.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {
class Camera;
class CharacterController;
class GameObject;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class CosmeticCoinPool;
class FirstPersonController;
class GameProgressManager;
class GranularCoinPile;
class ToolController;

struct ToolBenchScene {
    /// A bench node that takes the heavy strike's chance to 0, so it strikes by its guarantee alone.
    static constexpr std::int32_t HeavyStrikesByGuaranteeNode = 1000100;
    /// A bench node that widens heavy strikes to their largest radius (8 m), and so the jackhammer's crater.
    static constexpr std::int32_t WidestHeavyStrikeNode = 1000101;
    /// A bench node that makes the bag twenty times larger, so a crater's budget is never cut short by it.
    static constexpr std::int32_t DeepPocketsNode = 1000102;

    ToolBenchScene();

    /// Learns `nodes` (technique nodes of the vault by id, or the bench nodes) on top of what is learned.
    void LearnAlso(std::initializer_list<std::int32_t> nodes);
    /// Back to the tools and bags alone.
    void KeepOnlyTools();
    /// A game time `seconds` after the last one handed out, for figures that pass the game time to the tools
    /// themselves: whatever ran before, their cooldowns and intervals have passed.
    float Later(float seconds) { return _gameTime += seconds; }

    /// World top of column (x, z).
    engine::Vector3 Top(int x, int z) const;
    /// Stands the player 1.2 m south of `top` and aims at `target`.
    void StandBefore(const engine::Vector3& top, const engine::Vector3& target);
    /// The frames between uses: past the cooldowns, the bag banked, the flights landed, the pile settled.
    void BetweenUses();
    /// Puts every coin back where the settled full pile had it.
    void RefillPile();

    CoinFieldManager* field = nullptr;
    CosmeticCoinPool* flights = nullptr;
    GranularCoinPile* pile = nullptr;
    GameProgressManager* run = nullptr;
    engine::GameObject* player = nullptr;
    engine::CharacterController* capsule = nullptr;
    engine::Camera* camera = nullptr;
    FirstPersonController* body = nullptr;
    ToolController* tools = nullptr;
    /// Coins per column of the settled full pile.
    std::vector<int> fullCounts;

private:
    float _gameTime = 1000.0f;
};

/// The one scene of the process.
ToolBenchScene& ToolBench();
/// Times `use` once per iteration after `prepare` (untimed, given the iteration's number) from the full pile, the
/// frames between uses passed first, and reports the coins collected per use.
void TimeUses(benchmark::State& state, const std::function<void(int step)>& prepare, const std::function<void()>& use);
/// Equips and holds tool `id`.
void Hold(ToolId id);
/// Holds "Primary" (or lets it go) in the snapshot the timed frames read.
void SetTrigger(bool held);

} // namespace velmora
