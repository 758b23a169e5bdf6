/*
 * Turns static calls from the interface into sounds on two voices owned by a single player object.
 * Awake publishes that object through Instance, after which the static methods reach its clips and
 * voices. The sounds pass through Play, which sets the level and restarts the voice. Hover also
 * remembers the last control entered, and a scene load clears that memory.
 */
#include "presentation/audio/MenuAudio.h"

#include "presentation/audio/GameAudio.h"
#include "presentation/audio/SoundPaths.h"
#include "presentation/audio/StoredVolume.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/resources/Resources.h"

namespace velmora {

namespace {

constexpr float HoverVolume = 0.44f;
constexpr float ClickVolume = 0.5f;
constexpr float EquipVolume = 0.7f;
constexpr float ErrorVolume = 0.26f;

MenuAudio* Instance = nullptr;

engine::AudioSource& MakeVoice(engine::GameObject& owner) {
    auto& voice = owner.AddComponent<engine::AudioSource>();
    voice.SetSpatialBlend(0.0f);
    voice.SetIgnoreListenerPause(true);
    return voice;
}

// The click's state comes in as a value, sampled when the quit is requested, so a later sound does
// not change the wait.
engine::Routine QuitWhenClickEnds(bool clickPlaying) {
    if (clickPlaying) {
        co_await engine::WaitForSecondsRealtime(MenuAudio::QuitDelaySeconds);
    }
    engine::Application::Quit();
}

} // namespace

void MenuAudio::Hover(int control, bool inside) {
    const engine::gui::Event* event = engine::gui::Event::Current();
    if (Instance == nullptr || event == nullptr || event->Type() != engine::gui::EventType::Repaint) {
        return;
    }
    MenuAudio& player = *Instance;
    if (inside && engine::gui::GUI::enabled() && engine::Application::IsFocused()) {
        // Repaints keep reporting the same control while the pointer rests on it; the comparison
        // lets only the first one sound.
        if (control != player._hoveredControl) {
            player._hoveredControl = control;
            player.Play(*player._hoverVoice, player._hoverClip, HoverVolume);
        }
    } else if (control == player._hoveredControl) {
        // Only the remembered control can clear the memory here. When the pointer moves from
        // control 5 to 7 and 7 reports first, the later report from 5 leaves 7 in place.
        player._hoveredControl = 0;
    }
}

void MenuAudio::HoverSound() {
    if (Instance != nullptr) {
        Instance->Play(*Instance->_hoverVoice, Instance->_hoverClip, HoverVolume);
    }
}

void MenuAudio::Click() {
    if (Instance != nullptr) {
        Instance->Play(*Instance->_clickVoice, Instance->_clickClip, ClickVolume);
    }
}

void MenuAudio::Equip() {
    if (Instance != nullptr) {
        Instance->Play(*Instance->_clickVoice, Instance->_equipClip, EquipVolume);
    }
}

void MenuAudio::Error() {
    if (Instance != nullptr) {
        Instance->Play(*Instance->_clickVoice, Instance->_errorClip, ErrorVolume);
    }
}

void MenuAudio::QuitAfterClick() {
    if (Instance == nullptr) {
        engine::Application::Quit();
        return;
    }
    if (Instance->_quitting) {
        return;
    }
    // Set before the routine starts, so further calls during the wait return above.
    Instance->_quitting = true;
    engine::Routines::Start(QuitWhenClickEnds(Instance->_clickVoice->IsPlaying()), Instance);
}

void MenuAudio::ResetStatics() {
    Instance = nullptr;
}

void MenuAudio::Bootstrap() {
    if (Instance == nullptr) {
        engine::GameObject::Create(ObjectName).AddComponent<MenuAudio>();
    }
}

void MenuAudio::Awake() {
    if (Instance != nullptr && Instance != this) {
        Destroy(GetGameObject());
        return;
    }
    Instance = this;
    engine::SceneManager::DontDestroyOnLoad(GetGameObject());
    _hoverClip = engine::Resources::Load<engine::AudioClip>(SoundPaths::FootStepCoins);
    _clickClip = engine::Resources::Load<engine::AudioClip>(SoundPaths::CoinPickedUp);
    _equipClip = engine::Resources::Load<engine::AudioClip>(SoundPaths::CoinEquip);
    _errorClip = engine::Resources::Load<engine::AudioClip>(SoundPaths::Error);
    _hoverVoice = &MakeVoice(GetGameObject());
    _clickVoice = &MakeVoice(GetGameObject());
    engine::AudioListener::SetVolume(StoredVolume(GameAudio::MasterVolumeKey, GameAudio::DefaultMasterVolume));
    // A control in the new scene may carry the remembered id; clearing it lets that control sound
    // on first entry.
    _sceneLoaded = engine::SceneManager::SceneLoaded().Subscribe(
        [this](engine::Scene&, engine::LoadSceneMode) { _hoveredControl = 0; });
}

void MenuAudio::OnDestroy() {
    // The handler captures this, so the subscription must end before the object goes.
    _sceneLoaded.Reset();
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Without a clip the voice is left as it was. The level is the stored effects volume times the
// sound's own: 0.5 stored and 0.44 for hover give 0.22. A changed setting counts from the next
// sound on.
void MenuAudio::Play(engine::AudioSource& voice, const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!clip) {
        return;
    }
    voice.Stop();
    voice.SetVolume(StoredVolume(GameAudio::EffectsVolumeKey, GameAudio::DefaultEffectsVolume) * volume);
    voice.SetClip(clip);
    voice.Play();
}

} // namespace velmora
