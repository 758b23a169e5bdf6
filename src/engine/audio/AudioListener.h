#pragma once

#include "engine/core/Component.h"

namespace engine {

/// The ears of the scene: voices are heard from the position and orientation of the first active and enabled
/// listener (from the world origin, looking along +Z, when there is none). The volume and the pause are global.
class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    /// Overall volume 0..1 (clamped), applied to every voice; default 1.
    static float Volume();
    static void SetVolume(float volume);
    /// While paused, only voices that ignore the listener's pause sound; the others hold their position.
    static bool Paused();
    static void SetPaused(bool paused);
};

} // namespace engine
