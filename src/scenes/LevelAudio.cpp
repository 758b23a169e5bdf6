#include "scenes/LevelAudio.h"

#include "presentation/audio/GameAudio.h"
#include "presentation/audio/SoundPaths.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

#include <string>

namespace velmora {

GameAudio& BuildLevelAudio(engine::Scene& scene, int voices) {
    engine::GameObject& sounds = scene.CreateGameObject("Game audio");
    for (int voice = 0; voice < voices; ++voice) {
        sounds.CreateChild("Voice " + std::to_string(voice)).AddComponent<engine::AudioSource>();
    }
    auto& audio = sounds.AddComponent<GameAudio>();
    // The level's clips; an empty voice list takes the voices under this object when initialised.
    audio.Configure({}, engine::Resources::Load<engine::AudioClip>(SoundPaths::CoinPickedUp),
                    engine::Resources::Load<engine::AudioClip>(SoundPaths::CoinBurst),
                    engine::Resources::Load<engine::AudioClip>(SoundPaths::DroppingCoinPile),
                    engine::Resources::Load<engine::AudioClip>(SoundPaths::ShopBuy));
    audio.ConfigureVacuum(engine::Resources::Load<engine::AudioClip>(SoundPaths::VacuumStart),
                          engine::Resources::Load<engine::AudioClip>(SoundPaths::VacuumActive),
                          engine::Resources::Load<engine::AudioClip>(SoundPaths::VacuumEnd));
    return audio;
}

} // namespace velmora
