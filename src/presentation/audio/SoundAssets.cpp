#include "presentation/audio/SoundAssets.h"

#include "presentation/audio/SoundPaths.h"
#include "presentation/audio/synth/Recipes.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include <array>
#include <functional>
#include <future>
#include <string>
#include <utility>

namespace velmora {

namespace {

void Add(const std::string& path, std::function<synth::Clip()> recipe) {
    engine::Resources::RegisterGenerator<engine::AudioClip>(path, std::move(recipe));
}

// The music takes a few tenths of a second to synthesise, and the music player loads every track before the first
// frame. The game starts the tracks side by side on workers before its window opens (`SynthesiseMusic`) and keeps
// them for the process; a load waits only for what is not done yet. Without that start, a load synthesises its
// track itself, as the tests do.
using Track = std::pair<const char*, synth::Clip (*)()>;
constexpr std::array<Track, 3> MusicTracks{
    {{"LanternHall", synth::LanternHall}, {"CopperDust", synth::CopperDust}, {"QuietShaft", synth::QuietShaft}}};

std::array<std::shared_future<synth::Clip>, MusicTracks.size()>& StartedMusic() {
    static std::array<std::shared_future<synth::Clip>, MusicTracks.size()> music;
    return music;
}

synth::Clip MusicTrack(std::size_t index) {
    const std::shared_future<synth::Clip>& started = StartedMusic()[index];
    return started.valid() ? started.get() : MusicTracks[index].second();
}

} // namespace

void SoundAssets::SynthesiseMusic() {
    for (std::size_t i = 0; i < MusicTracks.size(); ++i) {
        if (!StartedMusic()[i].valid()) {
            StartedMusic()[i] = std::async(std::launch::async, MusicTracks[i].second).share();
        }
    }
}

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
    for (std::size_t i = 0; i < MusicTracks.size(); ++i) {
        Add(music + MusicTracks[i].first, [i] { return MusicTrack(i); });
    }
}

} // namespace velmora
