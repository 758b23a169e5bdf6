#include "vault/VaultSounds.h"

#include "presentation/audio/synth/Instruments.h"
#include "presentation/audio/synth/Synth.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

constexpr std::array<float, 5> PumpHarmonics = {1.0f, 0.6f, 0.35f, 0.2f, 0.1f};
constexpr std::array<float, 3> HingeHarmonics = {1.0f, 0.5f, 0.3f};
constexpr float PumpHz = 55.0f;
constexpr float LoopSeconds = 2.0f;

} // namespace

std::shared_ptr<engine::AudioClip> VaultSounds::ContraptionMoving() {
    using namespace synth;
    Samples out = Silence(LoopSeconds);
    AddNote(out, 0.0f,
            {.frequencyHz = PumpHz,
             .durationSeconds = LoopSeconds,
             .amplitude = 0.6f,
             .harmonics = PumpHarmonics,
             .attackSeconds = 0.001f,
             .releaseSeconds = 0.001f,
             .detune = 0.006f});
    AddNoise(out, 0.0f,
             {.durationSeconds = LoopSeconds,
              .amplitude = 0.18f,
              .lowHz = 200.0f,
              .highHz = 1400.0f,
              .attackSeconds = 0.001f,
              .seed = 1031});
    Lowpass(out, 1800.0f);
    return FinishLoop("ContraptionMoving", std::move(out));
}

std::shared_ptr<engine::AudioClip> VaultSounds::OpeningFinalCoin() {
    using namespace synth;
    Samples out = Silence(1.1f);
    AddGlide(out, 0.0f,
             {.fromHz = 190.0f,
              .toHz = 310.0f,
              .durationSeconds = 0.85f,
              .amplitude = 0.35f,
              .harmonics = HingeHarmonics,
              .attackSeconds = 0.06f,
              .releaseSeconds = 0.2f});
    AddNoise(out, 0.0f,
             {.durationSeconds = 0.85f,
              .amplitude = 0.12f,
              .lowHz = 1500.0f,
              .highHz = 4000.0f,
              .attackSeconds = 0.05f,
              .seed = 1103});
    AddBell(out, 0.86f, 2637.0f, 0.5f, 0.25f);
    AddClink(out, 0.87f, 3951.0f, 0.3f, 0.12f);
    Room(out, 0.05f, 0.2f);
    return FinishOneShot("OpeningFinalCoin", std::move(out));
}

} // namespace velmora
