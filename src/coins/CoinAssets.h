#pragma once

namespace velmora {

/// The coin assets made in code, answered by resource path once `Register` ran: the full coin mesh and its gold
/// material, and the phones' lower-detail coin meshes that `MobileCoinGeometry` loads.
class CoinAssets {
public:
    /// The full-detail coin mesh (engine::Mesh) and the coins' gold material (engine::Material).
    static constexpr const char* CoinMeshPath = "Coins/Coin";
    static constexpr const char* CoinMaterialPath = "Coins/Coin";

    /// Registers the generators of every coin asset with Resources (again is harmless). The material needs the
    /// "Velmora/Lit" shader; when it is missing the material loads as null.
    static void Register();
};

} // namespace velmora
