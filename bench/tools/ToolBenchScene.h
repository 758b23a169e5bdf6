#pragma once

// The tool benchmarks' scene, built once for the process: a floor, the vault's full default pile (56 x 56 columns,
// 1,000,000 coins) under its field, a run state with every tool and two bags learned, and the player with the body,
// the tool controller and cosmetic flights.

#include "engine/math/Vector.h"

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
    ToolBenchScene();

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
};

/// The one scene of the process.
ToolBenchScene& ToolBench();
/// Holds "Primary" (or lets it go) in the snapshot the timed frames read.
void SetTrigger(bool held);

} // namespace velmora
