#pragma once

// A small synthesiser for the game's clips: sounds are built by adding partials, notes, plucks, noise and glides
// into a buffer of mono samples at 22,050 per second, then shaped by filters, fades and a room, and finished into a
// clip. Everything is deterministic: noise comes from seeded generators.

#include "engine/math/SeededRandom.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace velmora::synth {

/// Samples per second.
inline constexpr float Rate = 22050.0f;

using Samples = std::vector<float>;

/// Silence of `seconds`.
Samples Silence(float seconds);

/// Uniform noise in -1..1 from a seeded generator.
class Noise {
public:
    explicit Noise(int seed) : _random(seed) {}
    float Next() { return static_cast<float>(_random.NextUInt() / 2147483648.0 - 1.0); }

private:
    engine::SeededRandom _random;
};

/// A sine partial of a struck or plucked sound: it starts at full `amplitude` and decays exponentially with the time
/// constant `decaySeconds`.
struct Partial {
    float frequencyHz;
    float amplitude;
    float decaySeconds;
};

/// Adds struck partials at `atSeconds`, each from a sine's zero crossing (so without a click), until they fall below
/// audibility or the buffer ends.
void AddStrike(Samples& out, float atSeconds, std::span<const Partial> partials);

/// A held note: harmonics of `frequencyHz` with the given amplitudes (the first is the fundamental), rising over
/// `attackSeconds`, held, and falling over `releaseSeconds` at the end of `durationSeconds`; a gentle detuned
/// double of the fundamental (`detune` as a frequency ratio minus 1, 0 for none) keeps long notes alive.
struct Note {
    float frequencyHz;
    float durationSeconds;
    float amplitude;
    std::span<const float> harmonics;
    float attackSeconds = 0.05f;
    float releaseSeconds = 0.2f;
    float detune = 0.0f;
};
void AddNote(Samples& out, float atSeconds, const Note& note);
/// The note's shape on each of `semitones` above its frequency, held together.
void AddChord(Samples& out, float atSeconds, const Note& note, std::span<const int> semitones);

/// A plucked string (Karplus-Strong): `brightness` 0..1 keeps more of the noise burst's top.
void AddPluck(Samples& out, float atSeconds, float frequencyHz, float amplitude, float decaySeconds, float brightness,
              int seed);

/// Filtered noise: band-limited between `lowHz` and `highHz`, rising over `attackSeconds` and decaying with the time
/// constant `decaySeconds` (0: held at full level for `durationSeconds`).
struct NoiseBurst {
    float durationSeconds;
    float amplitude;
    float lowHz;
    float highHz;
    float attackSeconds = 0.002f;
    float decaySeconds = 0.0f;
    int seed = 1;
};
void AddNoise(Samples& out, float atSeconds, const NoiseBurst& burst);

/// A tone gliding exponentially from `fromHz` to `toHz` over `durationSeconds`, with harmonics as in `Note`, under a
/// linear attack and release.
struct Glide {
    float fromHz;
    float toHz;
    float durationSeconds;
    float amplitude;
    std::span<const float> harmonics;
    float attackSeconds = 0.01f;
    float releaseSeconds = 0.01f;
};
void AddGlide(Samples& out, float atSeconds, const Glide& glide);

/// Adds `sound` into `out` from `atSeconds` (clipped to the buffer).
void AddInto(Samples& out, float atSeconds, const Samples& sound);

/// Whole-buffer shaping.
void Lowpass(Samples& samples, float cutoffHz);
/// A small room (parallel combs into all-passes); `wet` 0..1 of the reverberation is added to the dry sound.
void Room(Samples& samples, float roomSeconds, float wet);
/// Raised-cosine fades at the start and the end; the first and last samples become exactly 0.
void Fade(Samples& samples, float inSeconds, float outSeconds);
/// A one-shot clip: peak-normalised to `peak`, with 4 ms fades so it starts and ends in silence.
std::shared_ptr<engine::AudioClip> FinishOneShot(std::string name, Samples samples, float peak = 0.9f);
/// A looping clip: peak-normalised to `peak`, its ends joined by a 0.25 s blend.
std::shared_ptr<engine::AudioClip> FinishLoop(std::string name, Samples samples, float peak = 0.8f);

} // namespace velmora::synth
