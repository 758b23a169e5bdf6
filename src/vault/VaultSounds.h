#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

namespace velmora {

/// The podium's motion clips, synthesised the same every time.
class VaultSounds {
public:
    /// A low hydraulic hum with a hiss of oil, looping.
    static std::shared_ptr<engine::AudioClip> ContraptionMoving();
    /// A creaking hinge that swings open for about a second and a ring of glass as the lid stops.
    static std::shared_ptr<engine::AudioClip> OpeningFinalCoin();
};

} // namespace velmora
