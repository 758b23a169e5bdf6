#pragma once

namespace velmora {

/// Resource paths of the game's sound clips (engine::AudioClip), made in code by `SoundAssets`.
struct SoundPaths {
    /// Coins shuffled underfoot; also the interface's hover sound.
    static constexpr const char* FootStepCoins = "Sounds/FootStepCoins";
    /// A bright two-coin clink; also the interface's click.
    static constexpr const char* CoinPickedUp = "Sounds/CoinPickedUp";
    static constexpr const char* CoinEquip = "Sounds/NewSounds/Coin_Equip";
    static constexpr const char* Error = "Sounds/NewSounds/Error";
    static constexpr const char* CoinBurst = "Sounds/CoinBurst";
    static constexpr const char* DroppingCoinPile = "Sounds/DroppingCoinPile";
    static constexpr const char* ShopBuy = "Sounds/ShopBuy";
    static constexpr const char* VacuumStart = "Sounds/VacuumStart";
    /// Loops.
    static constexpr const char* VacuumActive = "Sounds/VacuumActive";
    static constexpr const char* VacuumEnd = "Sounds/VacuumEnd";
    /// Loops.
    static constexpr const char* Magnet = "Sounds/Magnet";
    static constexpr const char* ProficiencyPoint = "Sounds/NewSounds/Notification_2";
    /// Every clip of this folder is a lightning bounce.
    static constexpr const char* LightningFolder = "Sounds/Lightning";
    static constexpr const char* StoneFootsteps[3] = {"Sounds/FootstepStone1", "Sounds/FootstepStone2",
                                                      "Sounds/FootstepStone3"};
    static constexpr const char* MagneticShoes[4] = {"Sounds/MagneticShoes1", "Sounds/MagneticShoes2",
                                                     "Sounds/MagneticShoes3", "Sounds/MagneticShoes4"};
    /// Every clip of this folder is a music track.
    static constexpr const char* MusicFolder = "Music";
};

} // namespace velmora
