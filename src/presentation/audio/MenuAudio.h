#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace velmora {

/// The interface-sound player: one for the whole run of the application, on the object "Menu audio" that survives
/// scene changes. It plays the hover sound on a voice of its own, and the click, equip and error sounds on one shared
/// voice (each cuts the previous one off), all at the stored effects volume read at every play. It also quits the
/// application once a click has had time to sound. Every static call does nothing while no player exists, except
/// `QuitAfterClick`. Main thread only.
class MenuAudio : public engine::Component {
public:
    static constexpr const char* ObjectName = "Menu audio";
    /// How long a quit waits behind a playing click, in seconds of real time.
    static constexpr double QuitDelaySeconds = 0.18;

    /// Reports, for one control and one drawing pass, whether the pointer lies inside it. Only the repaint pass
    /// counts: while the interface is enabled and the window has focus, entering a control other than the last one
    /// entered plays the hover sound; otherwise leaving the remembered control forgets it, so entering it again sounds
    /// again. `control` is the interface's control id.
    static void Hover(int control, bool inside);
    /// Plays the hover sound (the focus moved to another control).
    static void HoverSound();
    static void Click();
    static void Equip();
    /// The sound of a refused action.
    static void Error();
    /// Quits the application: at once without a player or when no click is playing, else 0.18 s of real time later.
    /// A quit already under way is not started again.
    static void QuitAfterClick();

    /// Start-up reset: forgets the player.
    static void ResetStatics();
    /// Start-up preparation: creates the player unless one exists.
    static void Bootstrap();

    /// Becomes the player, or destroys its own object when another one exists.
    void Awake() override;
    void OnDestroy() override;

private:
    void Play(engine::AudioSource& voice, const std::shared_ptr<engine::AudioClip>& clip, float volume);

    std::shared_ptr<engine::AudioClip> _hoverClip;
    std::shared_ptr<engine::AudioClip> _clickClip;
    std::shared_ptr<engine::AudioClip> _equipClip;
    std::shared_ptr<engine::AudioClip> _errorClip;
    engine::AudioSource* _hoverVoice = nullptr;
    engine::AudioSource* _clickVoice = nullptr;
    int _hoveredControl = 0;
    bool _quitting = false;
    engine::Subscription _sceneLoaded;
};

} // namespace velmora
