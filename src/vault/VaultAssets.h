#pragma once

namespace velmora {

/// The vault machinery's assets made in code, answered by path once `Register` ran: the deposit station template,
/// the final coin's mesh and texture, and the podium's two motion clips.
class VaultAssets {
public:
    /// The template of a deposit station (engine::SceneManager::Instantiate): a `DepositMachine` with its
    /// `DepositMachineVisual`, console and hopper under one box collider, the seven-digit counter, the lamp, the coin
    /// template, the coin path and the deposit animation.
    static constexpr const char* StationTemplatePath = "Machines/DepositStation";
    /// The final coin (engine::Mesh): a detailed coin, thicker than the game's coins, upright in its x-y plane.
    static constexpr const char* FinalCoinMeshPath = "Meshes/lastcoin/source/Coin_LP1";
    /// The final coin's gold face with a milled rim (engine::Texture2D).
    static constexpr const char* FinalCoinTexturePath = "Meshes/lastcoin/textures/Coin_LP1_Gold_BaseColor";
    /// The rising podium's hydraulic hum (a loop) and the glass lid's hinge and ring (about 1.1 s).
    static constexpr const char* ContraptionMovingPath = "Sounds/ContraptionMoving";
    static constexpr const char* OpeningFinalCoinPath = "Sounds/OpeningFinalCoin";

    /// Registers every generator and the station template (again is harmless).
    static void Register();
};

} // namespace velmora
