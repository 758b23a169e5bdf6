// Three calm tracks, each composed from a chord progression: a held pad, a bass, an accompaniment and a melody that
// wanders over the key's scale from a seeded generator. Every track eases in and out for the music's crossfade and
// is brought to the same loudness.
#include "presentation/audio/synth/Instruments.h"
#include "presentation/audio/synth/Recipes.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace velmora::synth {

namespace {

/// A chord as semitones above the key's root: the bass note and three tones.
struct Chord {
    int bass;
    std::array<int, 3> tones;
};

/// The shape of one track.
struct Plan {
    float keyHz;
    float beatsPerMinute;
    int beatsPerBar;
    int bars;
    std::span<const Chord> progression;
    /// Melody notes as semitones above the root, low to high.
    std::span<const int> scale;
    int seed;

    float BeatSeconds() const { return 60.0f / beatsPerMinute; }
    float BarSeconds() const { return BeatSeconds() * static_cast<float>(beatsPerBar); }
    /// The bars, then the last chord's ring.
    float Seconds() const { return BarSeconds() * static_cast<float>(bars) + 3.0f; }
    const Chord& ChordOfBar(int bar) const { return progression[static_cast<std::size_t>(bar) % progression.size()]; }
};

constexpr float TargetRms = 0.12f;
constexpr float HighestPeak = 0.98f;

/// Lays the accompaniment of every bar: `accompany(bar, chord, index)` writes one bar's sound for the progression's
/// chord `index`, ringing on for `tailSeconds` past the bar. The progression repeats, so each chord's bar is made once
/// and laid down wherever it falls.
template <class Accompany> void LayBars(Samples& out, const Plan& plan, float tailSeconds, Accompany accompany) {
    std::vector<Samples> bars;
    for (std::size_t c = 0; c < plan.progression.size(); ++c) {
        Samples bar = Silence(plan.BarSeconds() + tailSeconds);
        accompany(bar, plan.progression[c], static_cast<int>(c));
        bars.push_back(std::move(bar));
    }
    for (int bar = 0; bar < plan.bars; ++bar) {
        AddInto(out, plan.BarSeconds() * static_cast<float>(bar), bars[static_cast<std::size_t>(bar) % bars.size()]);
    }
}

/// A held chord for the bar, overlapping the next a little so the pad never drops out between bars.
void AddPad(Samples& bar, const Plan& plan, const Chord& chord, std::span<const float> harmonics, float amplitude,
            float octave) {
    AddChord(bar, 0.0f,
             {.frequencyHz = plan.keyHz * octave,
              .durationSeconds = plan.BarSeconds() + 0.4f,
              .amplitude = amplitude,
              .harmonics = harmonics,
              .attackSeconds = 0.8f,
              .releaseSeconds = 0.9f,
              .detune = 0.003f},
             chord.tones);
}

/// The chord's bass note an octave below the key, held for the bar.
void AddBass(Samples& bar, const Plan& plan, const Chord& chord, float amplitude) {
    constexpr std::array<float, 2> Round{1.0f, 0.2f};
    AddNote(bar, 0.0f,
            {.frequencyHz = Semitones(plan.keyHz * 0.5f, static_cast<float>(chord.bass)),
             .durationSeconds = plan.BarSeconds() * 0.95f,
             .amplitude = amplitude,
             .harmonics = Round,
             .attackSeconds = 0.05f,
             .releaseSeconds = 0.6f});
}

/// Calls `play(time, frequencyHz)` for a melody over the plan: `perBar` notes a bar, some of them rests, wandering by
/// steps of the scale; the first and last bars stay quiet.
template <class Play> void Melody(const Plan& plan, int perBar, float octave, Play play) {
    Noise random(plan.seed);
    int degree = static_cast<int>(plan.scale.size()) / 2;
    const float step = plan.BarSeconds() / static_cast<float>(perBar);
    for (int bar = 1; bar + 1 < plan.bars; ++bar) {
        for (int n = 0; n < perBar; ++n) {
            if (random.Next() < -0.4f) {
                continue;
            }
            degree = std::clamp(degree + static_cast<int>(std::lround(2.0f * random.Next())), 0,
                                static_cast<int>(plan.scale.size()) - 1);
            const float time = plan.BarSeconds() * static_cast<float>(bar) + step * static_cast<float>(n);
            play(time,
                 Semitones(plan.keyHz * octave, static_cast<float>(plan.scale[static_cast<std::size_t>(degree)])));
        }
    }
}

Clip FinishTrack(const char* name, Samples out) {
    Room(out, 2.2f, 0.35f);
    Fade(out, 3.0f, 4.0f);
    // Eight running sums (each over a few hundred thousand samples) keep the float sums accurate and the loop on the
    // vector units.
    std::array<float, 8> power{};
    std::array<float, 8> peak{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        power[i % 8] += out[i] * out[i];
        peak[i % 8] = std::max(peak[i % 8], std::abs(out[i]));
    }
    double total = 0.0;
    for (float sum : power) {
        total += sum;
    }
    const float loudest = *std::max_element(peak.begin(), peak.end());
    const auto rms = static_cast<float>(std::sqrt(total / static_cast<double>(std::max<std::size_t>(out.size(), 1))));
    if (rms > 0.0f) {
        // Same loudness for every track, unless that would clip.
        const float gain = std::min(TargetRms / rms, HighestPeak / loudest);
        for (float& value : out) {
            value *= gain;
        }
    }
    return std::make_shared<engine::AudioClip>(name, std::move(out));
}

} // namespace

Clip LanternHall() {
    // D major, I – vi – IV – V.
    constexpr std::array<Chord, 4> Progression{
        {{0, {0, 4, 7}}, {-3, {-3, 0, 4}}, {-7, {-7, -3, 0}}, {-5, {-5, -1, 2}}}};
    constexpr std::array<int, 8> Scale{0, 2, 4, 7, 9, 12, 14, 16};
    const Plan plan{146.83f, 72.0f, 4, 20, Progression, Scale, 101};
    Samples out = Silence(plan.Seconds());
    constexpr std::array<float, 2> Warm{1.0f, 0.3f};
    LayBars(out, plan, 3.0f, [&plan, &Warm](Samples& bar, const Chord& chord, int) {
        AddPad(bar, plan, chord, Warm, 0.09f, 1.0f);
        AddBass(bar, plan, chord, 0.12f);
        for (int beat = 0; beat < plan.beatsPerBar; ++beat) {
            const int tone = chord.tones[static_cast<std::size_t>(beat % 3)] + (beat == 3 ? 12 : 0);
            AddElectricPiano(bar, plan.BeatSeconds() * static_cast<float>(beat),
                             Semitones(plan.keyHz, static_cast<float>(tone)), 0.12f);
        }
    });
    Melody(plan, 2, 2.0f, [&out](float time, float hz) { AddElectricPiano(out, time, hz, 0.2f); });
    return FinishTrack("Lantern Hall", std::move(out));
}

Clip CopperDust() {
    // A minor, i – VI – III – VII.
    constexpr std::array<Chord, 4> Progression{{{0, {0, 3, 7}}, {-4, {-4, 0, 3}}, {3, {3, 7, 10}}, {-2, {-2, 2, 5}}}};
    constexpr std::array<int, 8> Scale{0, 3, 5, 7, 10, 12, 15, 17};
    const Plan plan{110.0f, 88.0f, 4, 24, Progression, Scale, 202};
    Samples out = Silence(plan.Seconds());
    constexpr std::array<float, 1> Pure{1.0f};
    const float eighth = plan.BeatSeconds() * 0.5f;
    LayBars(out, plan, 2.0f, [&plan, &Pure, eighth](Samples& bar, const Chord& chord, int index) {
        AddPad(bar, plan, chord, Pure, 0.07f, 2.0f);
        AddBass(bar, plan, chord, 0.12f);
        for (int n = 0; n < plan.beatsPerBar * 2; ++n) {
            const int tone = chord.tones[static_cast<std::size_t>(n % 3)] + 12 * (n / 3 % 2);
            AddPluck(bar, eighth * static_cast<float>(n), Semitones(plan.keyHz * 2.0f, static_cast<float>(tone)), 0.1f,
                     0.5f, 0.4f, index * 16 + n);
        }
    });
    Melody(plan, 4, 4.0f, [&out](float time, float hz) { AddMarimba(out, time, hz, 0.25f); });
    return FinishTrack("Copper Dust", std::move(out));
}

Clip QuietShaft() {
    // F major in three, I – iii – IV – V.
    constexpr std::array<Chord, 4> Progression{{{0, {0, 4, 7}}, {4, {4, 7, 11}}, {5, {5, 9, 12}}, {7, {7, 11, 14}}}};
    constexpr std::array<int, 8> Scale{0, 2, 4, 5, 7, 9, 12, 14};
    const Plan plan{174.61f, 60.0f, 3, 20, Progression, Scale, 303};
    Samples out = Silence(plan.Seconds());
    constexpr std::array<float, 3> Strings{1.0f, 0.45f, 0.25f};
    LayBars(out, plan, 1.0f, [&plan, &Strings](Samples& bar, const Chord& chord, int) {
        AddPad(bar, plan, chord, Strings, 0.07f, 0.5f);
        AddBass(bar, plan, chord, 0.1f);
    });
    Melody(plan, 3, 2.0f, [&out](float time, float hz) { AddBell(out, time, hz, 0.22f, 0.9f); });
    return FinishTrack("Quiet Shaft", std::move(out));
}

} // namespace velmora::synth
