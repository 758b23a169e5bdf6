// The level's sounds: coins, the register, the vacuum and the magnet, the skill-point chime, lightning, footsteps
// and magnetic shoes.
#include "presentation/audio/synth/Instruments.h"
#include "presentation/audio/synth/Recipes.h"

#include <array>
#include <string>

namespace velmora::synth {

namespace {

/// A saw-like tone: every harmonic at 1/n.
constexpr std::array<float, 6> Motor{1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f};
// The spin-up ends on this pitch, the drone holds it and the spin-down starts from it, so the
// three vacuum clips meet without a jump in pitch. The drone's finished loop lasts 2 s and holds
// exactly 340 cycles; a new value needs a whole count there too.
constexpr float MotorHz = 170.0f;

/// Scattered clinks from a seeded generator: `count` of them over `spreadSeconds` after `atSeconds`, denser first.
void AddClinks(Samples& out, float atSeconds, float spreadSeconds, int count, float lowHz, float highHz,
               float amplitude, int seed) {
    // Each clink takes two draws, time and then pitch, so an extra draw or a swapped order changes
    // the whole scatter for a given seed.
    Noise random(seed);
    for (int i = 0; i < count; ++i) {
        const float position = static_cast<float>(i) / static_cast<float>(count);
        // Squaring the position crowds the early clinks: with 26 over 0.6 s, clink 13 sits at
        // position 0.5 and falls at 0.15 s, so half of them land in the first quarter of the
        // spread.
        const float time = atSeconds + spreadSeconds * position * position + 0.01f * random.Next();
        const float pitch = lowHz + (highHz - lowHz) * (0.5f + 0.5f * random.Next());
        // The jitter can pull the first clink to before zero, hence the clamp. Later clinks are
        // quieter: the last of 26 has position 0.96 and plays at about 0.42 of the amplitude.
        AddClink(out, std::max(0.0f, time), pitch, amplitude * (1.0f - 0.6f * position), 0.05f);
    }
}

} // namespace

Clip CoinBurst() {
    // The last clink is due at about 0.55 s, which leaves it some 0.35 s to ring out.
    Samples out = Silence(0.9f);
    AddClinks(out, 0.0f, 0.6f, 26, 2200.0f, 5200.0f, 0.5f, 41);
    AddNoise(out, 0.0f,
             {.durationSeconds = 0.6f,
              .amplitude = 0.25f,
              .lowHz = 1500.0f,
              .highHz = 7000.0f,
              .attackSeconds = 0.01f,
              .decaySeconds = 0.15f,
              .seed = 42});
    // Finishing scales the loudest sample to a fixed peak, so the amplitudes above set the balance
    // between the layers, not the clip's loudness.
    return FinishOneShot("CoinBurst", std::move(out));
}

Clip DroppingCoinPile() {
    Samples out = Silence(1.4f);
    // The narrow low band lets through only about a fifth of the noise's level, so the rumble
    // needs an amplitude above 1 to stand up to the thump.
    AddNoise(out, 0.0f,
             {.durationSeconds = 1.3f,
              .amplitude = 2.0f,
              .lowHz = 35.0f,
              .highHz = 260.0f,
              .attackSeconds = 0.02f,
              .decaySeconds = 0.35f,
              .seed = 51});
    constexpr std::array<float, 2> Thump{1.0f, 0.3f};
    AddGlide(out, 0.0f,
             {.fromHz = 95.0f,
              .toHz = 45.0f,
              .durationSeconds = 0.5f,
              .amplitude = 0.7f,
              .harmonics = Thump,
              .attackSeconds = 0.005f,
              .releaseSeconds = 0.4f});
    AddClinks(out, 0.05f, 0.9f, 14, 1600.0f, 3800.0f, 0.22f, 52);
    return FinishOneShot("DroppingCoinPile", std::move(out));
}

Clip ShopBuy() {
    Samples out = Silence(1.1f);
    // The drawer's catch, then the bell over two coins.
    AddNoise(out, 0.0f,
             {.durationSeconds = 0.05f,
              .amplitude = 0.7f,
              .lowHz = 600.0f,
              .highHz = 4000.0f,
              .decaySeconds = 0.01f,
              .seed = 61});
    // The three bells form an E major chord and start together, just as the catch's noise stops.
    AddBell(out, 0.05f, 1319.0f, 0.5f, 0.45f);
    AddBell(out, 0.05f, 1661.0f, 0.35f, 0.4f);
    AddBell(out, 0.05f, 1976.0f, 0.3f, 0.35f);
    AddClink(out, 0.09f, 3500.0f, 0.2f, 0.06f);
    AddClink(out, 0.14f, 4200.0f, 0.15f, 0.06f);
    return FinishOneShot("ShopBuy", std::move(out));
}

Clip VacuumStart() {
    Samples out = Silence(0.8f);
    AddGlide(out, 0.0f,
             {.fromHz = 55.0f,
              .toHz = MotorHz,
              .durationSeconds = 0.8f,
              .amplitude = 0.7f,
              .harmonics = Motor,
              .attackSeconds = 0.15f,
              .releaseSeconds = 0.01f});
    // The rush of air swells for 0.75 s and is at its fullest only as the motor nears its running
    // pitch.
    AddNoise(out, 0.0f,
             {.durationSeconds = 0.8f,
              .amplitude = 0.25f,
              .lowHz = 900.0f,
              .highHz = 6000.0f,
              .attackSeconds = 0.75f,
              .seed = 71});
    // All three vacuum clips get the same cut, so their tone matches. It comes before finishing
    // because the peak must be measured on the filtered sound.
    Lowpass(out, 5000.0f);
    return FinishOneShot("VacuumStart", std::move(out));
}

Clip VacuumActive() {
    Samples out = Silence(2.25f);
    // The detune splits the fundamental into 170 Hz and 170.68 Hz, which beat about every 1.5 s.
    // The 1 ms ramps lie at the outer ends of the buffer, where the loop's blend all but silences
    // them.
    AddNote(out, 0.0f,
            {.frequencyHz = MotorHz,
             .durationSeconds = 2.25f,
             .amplitude = 0.5f,
             .harmonics = Motor,
             .attackSeconds = 0.001f,
             .releaseSeconds = 0.001f,
             .detune = 0.004f});
    AddNoise(out, 0.0f,
             {.durationSeconds = 2.25f,
              .amplitude = 0.5f,
              .lowHz = 900.0f,
              .highHz = 6000.0f,
              .attackSeconds = 0.001f,
              .seed = 72});
    Lowpass(out, 5000.0f);
    // The loop's blend uses up 0.25 s, so 2.25 s of sound becomes a 2 s loop.
    return FinishLoop("VacuumActive", std::move(out));
}

Clip VacuumEnd() {
    Samples out = Silence(0.9f);
    AddGlide(out, 0.0f,
             {.fromHz = MotorHz,
              .toHz = 40.0f,
              .durationSeconds = 0.9f,
              .amplitude = 0.25f,
              .harmonics = Motor,
              .attackSeconds = 0.005f,
              .releaseSeconds = 0.6f});
    AddNoise(out, 0.0f,
             {.durationSeconds = 0.9f,
              .amplitude = 1.6f,
              .lowHz = 900.0f,
              .highHz = 6000.0f,
              .attackSeconds = 0.005f,
              .decaySeconds = 0.3f,
              .seed = 73});
    // The air rushing out drowns the motor as it winds down.
    Lowpass(out, 5000.0f);
    return FinishOneShot("VacuumEnd", std::move(out));
}

Clip MagnetHum() {
    Samples out = Silence(1.75f);
    constexpr std::array<float, 4> Hum{1.0f, 0.6f, 0.3f, 0.15f};
    // The fundamental's pair, 100 Hz and 102 Hz, beats twice a second. The 1.5 s loop holds 150
    // and 153 whole cycles, so the throb runs on evenly over the seam.
    AddNote(out, 0.0f,
            {.frequencyHz = 100.0f,
             .durationSeconds = 1.75f,
             .amplitude = 0.6f,
             .harmonics = Hum,
             .attackSeconds = 0.001f,
             .releaseSeconds = 0.001f,
             .detune = 0.02f});
    constexpr std::array<float, 1> Shimmer{1.0f};
    AddNote(out, 0.0f,
            {.frequencyHz = 1210.0f,
             .durationSeconds = 1.75f,
             .amplitude = 0.05f,
             .harmonics = Shimmer,
             .attackSeconds = 0.001f,
             .releaseSeconds = 0.001f,
             .detune = 0.003f});
    return FinishLoop("Magnet", std::move(out));
}

Clip Notification() {
    Samples out = Silence(1.3f);
    constexpr std::array<float, 3> Notes{1047.0f, 1319.0f, 1568.0f};
    for (std::size_t i = 0; i < Notes.size(); ++i) {
        AddBell(out, 0.12f * static_cast<float>(i), Notes[i], 0.4f, 0.35f);
    }
    // The echo is mixed into the existing buffer and never lengthens it, so the 1.3 s must also
    // hold the tail, which falls by 60 dB in 0.8 s.
    Room(out, 0.8f, 0.3f);
    return FinishOneShot("Notification_2", std::move(out));
}

Clip LightningZap(int variant) {
    struct Zap {
        float fromHz, toHz, lowHz, highHz, seconds;
    };
    // From the first variant to the last, the zaps get lower, duller and longer.
    constexpr std::array<Zap, 3> Zaps{{
        {2400.0f, 300.0f, 3000.0f, 9000.0f, 0.35f},
        {1300.0f, 180.0f, 1200.0f, 4500.0f, 0.45f},
        {700.0f, 90.0f, 400.0f, 1800.0f, 0.5f},
    }};
    // A variant outside 0 to 2 throws here; a negative one turns into a huge index and throws as
    // well.
    const Zap& zap = Zaps.at(static_cast<std::size_t>(variant));
    Samples out = Silence(zap.seconds);
    // Harmonics too high for the sample rate stay out until the glide brings them down: at 2400 Hz
    // the fourth (9600 Hz) sounds, while the fifth (12000 Hz) joins later.
    AddGlide(out, 0.0f,
             {.fromHz = zap.fromHz,
              .toHz = zap.toHz,
              .durationSeconds = zap.seconds,
              .amplitude = 0.5f,
              .harmonics = Motor,
              .attackSeconds = 0.002f,
              .releaseSeconds = zap.seconds * 0.8f});
    AddNoise(out, 0.0f,
             {.durationSeconds = zap.seconds,
              .amplitude = 1.0f,
              .lowHz = zap.lowHz,
              .highHz = zap.highHz,
              .decaySeconds = zap.seconds * 0.2f,
              .seed = 81 + variant});
    // Clip names count from 1, so variant 0 is "Zap1".
    return FinishOneShot("Zap" + std::to_string(variant + 1), std::move(out));
}

Clip StoneFootstep(int variant) {
    struct Step {
        float thudHz, thudAmplitude, lowHz, highHz;
    };
    // The third step is almost all grit. As finishing evens out the peaks, its weak thud makes it
    // brighter rather than quieter.
    constexpr std::array<Step, 3> Steps{{
        {120.0f, 0.8f, 150.0f, 500.0f},
        {150.0f, 0.6f, 450.0f, 1400.0f},
        {100.0f, 0.12f, 1200.0f, 3500.0f},
    }};
    const Step& step = Steps.at(static_cast<std::size_t>(variant));
    Samples out = Silence(0.26f);
    constexpr std::array<float, 2> Thud{1.0f, 0.2f};
    // The thud drops one octave, from 120 Hz to 60 Hz for variant 0.
    AddGlide(out, 0.0f,
             {.fromHz = step.thudHz,
              .toHz = step.thudHz * 0.5f,
              .durationSeconds = 0.14f,
              .amplitude = step.thudAmplitude,
              .harmonics = Thud,
              .attackSeconds = 0.003f,
              .releaseSeconds = 0.12f});
    AddNoise(out, 0.0f,
             {.durationSeconds = 0.24f,
              .amplitude = 1.2f,
              .lowHz = step.lowHz,
              .highHz = step.highHz,
              .attackSeconds = 0.003f,
              .decaySeconds = 0.035f,
              .seed = 91 + variant});
    return FinishOneShot("FootstepStone" + std::to_string(variant + 1), std::move(out));
}

Clip MagneticShoe(int variant) {
    constexpr std::array<float, 4> ClackHz{1100.0f, 1700.0f, 2600.0f, 3900.0f};
    constexpr std::array<float, 4> HumHz{140.0f, 190.0f, 250.0f, 320.0f};
    // One index picks both the clack and the hum, so the two tables must stay equally long; a
    // variant outside 0 to 3 throws.
    const auto index = static_cast<std::size_t>(variant);
    Samples out = Silence(0.3f);
    AddClink(out, 0.0f, ClackHz.at(index), 0.6f, 0.05f);
    constexpr std::array<float, 3> Hum{1.0f, 0.5f, 0.25f};
    // The hum enters 10 ms after the clack and rises by 30%, from 140 Hz to 182 Hz for variant 0.
    AddGlide(out, 0.01f,
             {.fromHz = HumHz.at(index),
              .toHz = HumHz.at(index) * 1.3f,
              .durationSeconds = 0.25f,
              .amplitude = 0.3f,
              .harmonics = Hum,
              .attackSeconds = 0.01f,
              .releaseSeconds = 0.2f});
    return FinishOneShot("MagneticShoes" + std::to_string(variant + 1), std::move(out));
}

} // namespace velmora::synth
