// The chutes' voices and lamps: the hum while they drain, the ready beep while overdrive could be fired, and the
// pulsing lamps, all on real time.

#include "vault/PassiveWallChutes.h"

#include "coins/GranularCoinPile.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

/// Hums fade in and out over a quarter second.
constexpr float HumFadeRate = 4.0f;
constexpr float OverdriveHumPitch = 1.55f;
/// Metres of height difference heard in full; above it a voice dies away quickly.
constexpr float AudibleHeight = 1.75f;
constexpr float SilentVolume = 0.0001f;

void SetLamp(engine::MaterialPropertyBlock& block, const engine::Color& base, const engine::Color& emission) {
    block.SetColor("_BaseColor", base);
    block.SetColor("_EmissionColor", emission);
}

} // namespace

// Multiplies the effects and chute volumes, so 0.5 and 0.5 give 0.25. Without an audio object the
// stored preferences are read instead, each clamped to 0..1 first.
float PassiveWallChutes::AudioGain() const {
    if (const GameAudio* audio = _audio.Get(); audio != nullptr) {
        return audio->EffectsVolume() * audio->ChuteVolume();
    }
    const float effects = engine::Mathf::Clamp01(
        engine::PlayerPrefs::GetFloat(GameAudio::EffectsVolumeKey, GameAudio::DefaultEffectsVolume));
    const float chute =
        engine::Mathf::Clamp01(engine::PlayerPrefs::GetFloat(GameAudio::ChuteVolumeKey, GameAudio::DefaultChuteVolume));
    return effects * chute;
}

// Gives 1 up to 1.75 m of height difference, then falls exponentially: at 2.75 m it is exp(-2),
// about 0.14. This keeps a chute on another floor faint even when it is close. Without a listener
// it is 0, which silences the voice.
float PassiveWallChutes::VerticalFactor(const engine::AudioSource& voice) const {
    const engine::GameObject* listener = _listener.Get();
    if (listener == nullptr) {
        return 0.0f;
    }
    const float height = std::abs(listener->GetTransform().Position().y - voice.GetTransform().Position().y);
    return std::exp(-2.0f * std::max(0.0f, height - AudibleHeight));
}

void PassiveWallChutes::UpdateHum(float seconds, bool blocked) {
    const GameProgressManager* progress = _progress.Get();
    // Unclaimed coins are checked as well as the pile, so the hum also fades when coins remain but
    // none can be banked.
    const bool draining = !blocked && progress != nullptr && _rank > 0 && !progress->IsComplete() && PileHoldsCoins() &&
                          progress->UnclaimedWorldCoins() > 0;
    // One fade serves all the hums; a step of 0.1 s moves it by 0.4. A negative step counts as
    // zero.
    _humFade = engine::Mathf::MoveTowards(_humFade, draining ? 1.0f : 0.0f, HumFadeRate * std::max(0.0f, seconds));
    const bool overdrive = progress != nullptr && progress->ChuteOverdriveActive();
    const engine::GameObject* listener = _listener.Get();
    const float gain = AudioGain();
    for (std::size_t i = 0; i < _humSources.size(); ++i) {
        engine::AudioSource& voice = *_humSources[i];
        const bool inRange = listener != nullptr && engine::Vec3::Distance(listener->GetTransform().Position(),
                                                                           voice.GetTransform().Position()) < HumRange;
        // Overdrive raises the level from 0.08 to 0.2, before fade, gain and height are applied.
        const float level = overdrive ? HumVolume * OverdriveHumMultiplier : HumVolume;
        const float volume =
            inRange && _mounts[i]->ActiveInHierarchy() ? VerticalFactor(voice) * _humFade * gain * level : 0.0f;
        voice.SetPitch(overdrive ? OverdriveHumPitch : 1.0f);
        voice.SetVolume(volume);
        // An inaudible voice is stopped rather than left looping. Play is called only on a stopped
        // voice, because calling it each frame would keep restarting the loop.
        if (volume <= SilentVolume) {
            voice.Stop();
        } else if (!voice.IsPlaying() && voice.Clip() != nullptr && !engine::Application::IsQuitting()) {
            voice.Play();
        }
    }
}

bool PassiveWallChutes::UpdateReadyBeep(float seconds, bool blocked) {
    const GameProgressManager* progress = _progress.Get();
    if (_readyBeepSources.empty() || progress == nullptr) {
        return false;
    }
    const engine::GameObject* listener = _listener.Get();
    const float gain = AudioGain();
    // A gain of zero counts as not ready, so muting also resets the timer through StopReadyBeep.
    if (!blocked && _rank > 0 && !progress->IsComplete() && progress->ChuteOverdriveReady() && PileHoldsCoins() &&
        listener != nullptr && gain > 0.0f) {
        engine::AudioSource* chosen = nullptr;
        float best = 0.0f;
        // Updates the volume of each usable voice but picks a single one to beep, so the chutes do
        // not sound together.
        for (std::size_t i = 0; i < _readyBeepSources.size(); ++i) {
            engine::AudioSource& voice = *_readyBeepSources[i];
            if (voice.Clip() == nullptr || !_mounts[i]->ActiveInHierarchy()) {
                continue;
            }
            const float distance =
                engine::Vec3::Distance(listener->GetTransform().Position(), voice.GetTransform().Position());
            if (distance >= ReadyBeepRange) {
                voice.SetVolume(0.0f);
                continue;
            }
            const float vertical = VerticalFactor(voice);
            voice.SetVolume(gain * ReadyBeepVolume * vertical);
            // Height can outweigh distance: a chute 15 m away on the listener's level scores 0.5,
            // while one 6 m away but 2.75 m higher scores about 0.8 × 0.14 = 0.11.
            const float weight = (1.0f - distance / ReadyBeepRange) * vertical;
            if (weight > best) {
                best = weight;
                chosen = &voice;
            }
        }
        if (chosen != nullptr) {
            // The timer is shared by the chutes and counts down only while one can be heard.
            // StopReadyBeep leaves it at zero, so the first beep comes at once and later ones
            // every 3 s.
            _readyBeepTimer -= std::max(0.0f, seconds);
            if (_readyBeepTimer > 0.0f) {
                return false;
            }
            if (!engine::Application::IsQuitting()) {
                chosen->Play();
            }
            _readyBeepTimer = ReadyBeepInterval;
            return true;
        }
    }
    // Reached when overdrive is not ready or no chute is audible.
    StopReadyBeep();
    return false;
}

void PassiveWallChutes::StopHum() {
    for (engine::AudioSource* voice : _humSources) {
        voice->SetVolume(0.0f);
        voice->Stop();
    }
}

void PassiveWallChutes::StopReadyBeep() {
    _readyBeepTimer = 0.0f;
    for (engine::AudioSource* voice : _readyBeepSources) {
        voice->SetVolume(0.0f);
        voice->Stop();
    }
}

void PassiveWallChutes::UpdateOverdriveLamps() {
    const GameProgressManager* progress = _progress.Get();
    if (progress == nullptr || std::none_of(_overdriveLamps.begin(), _overdriveLamps.end(),
                                            [](const engine::Renderer* lamp) { return lamp != nullptr; })) {
        return;
    }
    const bool running = progress->ChuteOverdriveActive();
    // Running takes precedence, so the lamps show one state at a time.
    const bool ready = !running && progress->ChuteOverdriveReady();
    const float omega = running ? 16.0f : 8.0f;
    // Maps the sine to 0..1. The rate is in radians a second, so 16 gives about 2.5 pulses a
    // second and 8 about 1.3. Unscaled time keeps the lamps pulsing whatever the time scale.
    const float pulse = 0.5f + 0.5f * std::sin(omega * static_cast<float>(engine::Time::unscaledTime()));
    const float c = engine::Mathf::Clamp01(pulse);
    constexpr engine::Color DarkBase{0.08f, 0.012f, 0.005f, 1.0f};
    constexpr engine::Color Dark{0.0f, 0.0f, 0.0f, 1.0f};
    const auto apply = [this](int slot) {
        for (engine::Renderer* lamp : _overdriveLamps) {
            if (lamp != nullptr) {
                lamp->SetPropertyBlock(_lampProperties, slot);
            }
        }
    };
    if (running) {
        // Emission swings between 3.5 and 6 while overdrive runs, mostly in red.
        const float m = 3.5f + 2.5f * c;
        SetLamp(_lampProperties, {1.0f, 0.22f, 0.035f, 1.0f}, {m, 0.18f * m, 0.008f * m, m});
    } else if (ready) {
        // In the ready state the base colour swings between 35% and full strength, and the
        // emission between 0.15 and 3.
        const float a = 0.35f + 0.65f * c;
        const float m = 0.15f + 2.85f * c;
        SetLamp(_lampProperties, {0.9f * a, 0.025f * a, 0.012f * a, a}, {m, 0.025f * m, 0.008f * m, m});
    } else {
        SetLamp(_lampProperties, {0.12f, 0.015f, 0.008f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    }
    // Slot 1 is applied here because the same property block is refilled for slot 2 below.
    apply(1);
    // Slot 2 lights up only while overdrive runs; in the ready state it stays dark, which tells
    // the two states apart.
    if (running) {
        const float o = 2.5f + 1.5f * c;
        SetLamp(_lampProperties, {1.0f, 0.16f, 0.02f, 1.0f}, {o, 0.12f * o, 0.01f * o, o});
    } else {
        SetLamp(_lampProperties, DarkBase, Dark);
    }
    apply(2);
}

} // namespace velmora
