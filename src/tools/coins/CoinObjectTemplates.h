#pragma once

namespace velmora {

/// The templates of the coin objects the tools make in code: the flying coin, the burst coin and the gold bar.
/// Each uses the pile's coin mesh and gold (or, for the bar, gold on a tapered bar). The pile's coins lie face up in
/// the key light; a loose coin spins through every angle, so its gold carries a glow of its own that keeps it gold
/// when it turns its face from the light.
class CoinObjectTemplates {
public:
    CoinObjectTemplates() = delete;

    /// The coin mesh at the pile's drawn size, with a `CosmeticCoin`.
    static constexpr const char* FlyingCoinPath = "Tools/FlyingCoin";
    /// The same coin with a box collider a little thicker than the coin and a light rigid body, with a
    /// `PhysicsBurstCoin`.
    static constexpr const char* BurstCoinPath = "Tools/BurstCoin";
    /// A tapered gold bar of about 0.25 x 0.07 x 0.045 m and 12.4 kg with a box collider and a `ThrowableObject`.
    static constexpr const char* GoldBarPath = "Tools/GoldBar";
    /// The loose coins' gold: the pile's gold material with that glow.
    static constexpr const char* LooseGoldPath = "Tools/LooseCoinGold";

    /// Mass of a gold bar, kilograms.
    static constexpr float GoldBarMass = 12.4f;
    /// Scale at which the pile draws its coin mesh.
    static constexpr float CoinDrawScale = 0.7f;

    /// Registers the three templates (again is harmless). Uses the coin assets' resources.
    static void Register();
};

} // namespace velmora
