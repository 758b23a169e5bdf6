/*
 * Builds each instrument as a short list of partials and hands it to AddStrike. The ratios to the
 * base frequency set the timbre, and the higher partials are quieter and shorter, so a strike
 * starts bright and ends near its lowest tone. Partial amplitudes scale with the caller's, so
 * loudness does not change their balance.
 */
#include "presentation/audio/synth/Instruments.h"

#include <array>
#include <cmath>

namespace velmora::synth {

void AddClink(Samples& out, float atSeconds, float baseHz, float amplitude, float ringSeconds) {
    // Modes of a free thin disc, relative to the lowest; the higher ones die sooner.
    const std::array<Partial, 4> partials{{
        {baseHz, amplitude, ringSeconds},
        {baseHz * 1.73f, amplitude * 0.7f, ringSeconds * 0.8f},
        {baseHz * 2.34f, amplitude * 0.45f, ringSeconds * 0.6f},
        {baseHz * 3.11f, amplitude * 0.25f, ringSeconds * 0.4f},
    }};
    AddStrike(out, atSeconds, partials);
}

// Ring times scale with the caller's: at 0.8 seconds the partials get 0.8, 0.48, 0.28 and 0.12.
void AddBell(Samples& out, float atSeconds, float frequencyHz, float amplitude, float ringSeconds) {
    const std::array<Partial, 4> partials{{
        {frequencyHz, amplitude, ringSeconds},
        {frequencyHz * 2.0f, amplitude * 0.35f, ringSeconds * 0.6f},
        {frequencyHz * 2.76f, amplitude * 0.2f, ringSeconds * 0.35f},
        {frequencyHz * 5.4f, amplitude * 0.08f, ringSeconds * 0.15f},
    }};
    AddStrike(out, atSeconds, partials);
}

// Decay times are fixed here, so low and high notes ring equally long.
void AddElectricPiano(Samples& out, float atSeconds, float frequencyHz, float amplitude) {
    const std::array<Partial, 3> partials{{
        {frequencyHz, amplitude, 0.7f},
        {frequencyHz * 2.0f, amplitude * 0.25f, 0.3f},
        {frequencyHz * 7.0f, amplitude * 0.05f, 0.04f},
    }};
    AddStrike(out, atSeconds, partials);
}

void AddMarimba(Samples& out, float atSeconds, float frequencyHz, float amplitude) {
    const std::array<Partial, 3> partials{{
        {frequencyHz, amplitude, 0.35f},
        {frequencyHz * 3.93f, amplitude * 0.2f, 0.06f},
        {frequencyHz * 9.54f, amplitude * 0.06f, 0.02f},
    }};
    AddStrike(out, atSeconds, partials);
}

// Twelve semitones double the frequency: 220 Hz with 12 gives 440, with -12 gives 110.
float Semitones(float rootHz, float semitones) {
    return rootHz * std::exp2(semitones / 12.0f);
}

} // namespace velmora::synth
