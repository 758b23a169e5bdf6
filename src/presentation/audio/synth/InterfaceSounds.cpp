// The interface's sounds (hover, click, equip, error), which the level plays too.
#include "presentation/audio/synth/Instruments.h"
#include "presentation/audio/synth/Recipes.h"

#include <array>

namespace velmora::synth {

// Layers two overlapping noise bursts, which make the shuffle, under five short clinks. Both
// bursts end at 0.3 seconds, inside the 0.34-second buffer.
Clip CoinFootstep() {
    Samples out = Silence(0.34f);
    AddNoise(out, 0.0f,
             {.durationSeconds = 0.3f,
              .amplitude = 0.9f,
              .lowHz = 350.0f,
              .highHz = 2600.0f,
              .attackSeconds = 0.01f,
              .decaySeconds = 0.06f,
              .seed = 11});
    // The seed differs so that this burst is not a copy of the first one's noise.
    AddNoise(out, 0.05f,
             {.durationSeconds = 0.25f,
              .amplitude = 0.5f,
              .lowHz = 500.0f,
              .highHz = 3000.0f,
              .attackSeconds = 0.015f,
              .decaySeconds = 0.05f,
              .seed = 12});
    // Times and Pitches are read by the same index and must stay equally long; the uneven gaps
    // keep the clinks from falling into a steady beat.
    constexpr std::array<float, 5> Times{0.012f, 0.04f, 0.071f, 0.1f, 0.14f};
    constexpr std::array<float, 5> Pitches{2900.0f, 3600.0f, 2500.0f, 4100.0f, 3200.0f};
    for (std::size_t i = 0; i < Times.size(); ++i) {
        AddClink(out, Times[i], Pitches[i], 0.12f, 0.03f);
    }
    return FinishOneShot("FootStepCoins", std::move(out));
}

Clip CoinPickedUp() {
    Samples out = Silence(0.32f);
    AddClink(out, 0.0f, 3300.0f, 0.8f, 0.07f);
    // Struck 0.055 seconds in, while the first clink's lowest mode still rings at about 46% of its
    // level, so the two overlap.
    AddClink(out, 0.055f, 4050.0f, 0.6f, 0.08f);
    AddNoise(out, 0.0f,
             {.durationSeconds = 0.02f,
              .amplitude = 0.3f,
              .lowHz = 4000.0f,
              .highHz = 9000.0f,
              .decaySeconds = 0.004f,
              .seed = 21});
    return FinishOneShot("CoinPickedUp", std::move(out));
}

Clip CoinEquip() {
    Samples out = Silence(0.5f);
    // The latch: a dull click and a short thunk, then the coin's ring.
    AddNoise(out, 0.0f,
             {.durationSeconds = 0.04f,
              .amplitude = 0.8f,
              .lowHz = 200.0f,
              .highHz = 1500.0f,
              .decaySeconds = 0.008f,
              .seed = 31});
    constexpr std::array<float, 3> Body{1.0f, 0.4f, 0.2f};
    // The thunk lasts 0.06 seconds, so it ends just as the coin's ring begins.
    AddGlide(out, 0.0f,
             {.fromHz = 320.0f,
              .toHz = 150.0f,
              .durationSeconds = 0.06f,
              .amplitude = 0.6f,
              .harmonics = Body,
              .attackSeconds = 0.002f,
              .releaseSeconds = 0.04f});
    AddClink(out, 0.06f, 1850.0f, 0.55f, 0.18f);
    return FinishOneShot("Coin_Equip", std::move(out));
}

// Two buzzes, the second a fourth lower (147 / 196 = 0.75), with 0.02 seconds between them. The
// last ends at 0.18 + 0.22 = 0.4, within the 0.42-second buffer.
Clip ErrorBuzz() {
    Samples out = Silence(0.42f);
    // Odd harmonics make the buzz of a square wave.
    constexpr std::array<float, 7> Buzz{1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.14f};
    AddNote(out, 0.0f,
            {.frequencyHz = 196.0f,
             .durationSeconds = 0.16f,
             .amplitude = 0.6f,
             .harmonics = Buzz,
             .attackSeconds = 0.005f,
             .releaseSeconds = 0.03f});
    AddNote(out, 0.18f,
            {.frequencyHz = 147.0f,
             .durationSeconds = 0.22f,
             .amplitude = 0.6f,
             .harmonics = Buzz,
             .attackSeconds = 0.005f,
             .releaseSeconds = 0.08f});
    // Filtering comes after both notes are mixed in, so one pass softens them alike, and before
    // FinishOneShot, which takes the buffer over.
    Lowpass(out, 1800.0f);
    return FinishOneShot("Error", std::move(out));
}

} // namespace velmora::synth
