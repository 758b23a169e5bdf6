#pragma once

#include <string_view>

namespace velmora {

/// A test scene of the player and his tools until the vault is playable: a walled floor, a small granular pile
/// under its coin field, a run state, the sound effects, the flying coins, gold bars and a few loose coins on the
/// floor beside the pile (the sandbox only: levels place no loose coins), and the composed player facing the pile.
/// Nothing in the
/// game loads it; tests do, by its path.
class ToolSandbox {
public:
    ToolSandbox() = delete;

    static constexpr std::string_view Path = "Scenes/ToolSandbox";
    /// Columns per side of the pile and the coins it holds.
    static constexpr int PileColumns = 20;
    static constexpr int PileCoins = PileColumns * PileColumns * 16;
    /// Metres from the player's spawn to the middle of the pile, horizontally.
    static constexpr float SpawnDistance = 4.0f;
    /// Gold bars on the floor between the spawn and the pile, and loose coins beside them.
    static constexpr int GoldBars = 3;
    static constexpr int LooseCoins = 4;

    /// Registers the scene's builder with the scene manager.
    static void Register();
};

} // namespace velmora
