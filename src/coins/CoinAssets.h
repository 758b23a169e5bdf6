#pragma once

namespace velmora {

/// The coin assets made in code, answered by resource path once `Register` ran: the full coin mesh and its gold
/// material, the phones' lower-detail coin meshes that `MobileCoinGeometry` loads, and the material of the
/// heightfield's coverage carpet.
class CoinAssets {
public:
    /// The full-detail coin mesh (engine::Mesh) and the coins' gold material (engine::Material).
    static constexpr const char* CoinMeshPath = "Coins/Coin";
    static constexpr const char* CoinMaterialPath = "Coins/Coin";
    /// The coverage carpet's material (engine::Material) on the shader "Velmora/CoinCoverage".
    static constexpr const char* CoverageMaterialPath = "Coins/CoinCoverage";

    /// Registers the generators of every coin asset with Resources (again is harmless). A material whose shader is
    /// missing loads as null, with a warning.
    static void Register();
};

} // namespace velmora
