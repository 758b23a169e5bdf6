#include "presentation/audio/SoundAssets.h"

#include "presentation/audio/SoundPaths.h"
#include "presentation/audio/synth/Recipes.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include <functional>
#include <string>

namespace velmora {

namespace {

void Add(const std::string& path, std::function<synth::Clip()> recipe) {
    engine::Resources::RegisterGenerator<engine::AudioClip>(path, std::move(recipe));
}

} // namespace

void SoundAssets::Register() {
    Add(SoundPaths::FootStepCoins, synth::CoinFootstep);
    Add(SoundPaths::CoinPickedUp, synth::CoinPickedUp);
    Add(SoundPaths::CoinEquip, synth::CoinEquip);
    Add(SoundPaths::Error, synth::ErrorBuzz);
    Add(SoundPaths::CoinBurst, synth::CoinBurst);
    Add(SoundPaths::DroppingCoinPile, synth::DroppingCoinPile);
    Add(SoundPaths::ShopBuy, synth::ShopBuy);
    Add(SoundPaths::VacuumStart, synth::VacuumStart);
    Add(SoundPaths::VacuumActive, synth::VacuumActive);
    Add(SoundPaths::VacuumEnd, synth::VacuumEnd);
    Add(SoundPaths::Magnet, synth::MagnetHum);
    Add(SoundPaths::ProficiencyPoint, synth::Notification);
    for (int i = 0; i < 3; ++i) {
        Add(std::string(SoundPaths::LightningFolder) + "/Zap" + std::to_string(i + 1),
            [i] { return synth::LightningZap(i); });
        Add(SoundPaths::StoneFootsteps[i], [i] { return synth::StoneFootstep(i); });
    }
    for (int i = 0; i < 4; ++i) {
        Add(SoundPaths::MagneticShoes[i], [i] { return synth::MagneticShoe(i); });
    }
    const std::string music = std::string(SoundPaths::MusicFolder) + "/";
    Add(music + "LanternHall", synth::LanternHall);
    Add(music + "CopperDust", synth::CopperDust);
    Add(music + "QuietShaft", synth::QuietShaft);
}

} // namespace velmora
