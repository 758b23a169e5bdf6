// What the player plays: pickups, tool reports, suction, lightning, footsteps and the other one-shot effects.
#include "presentation/audio/GameAudio.h"

#include "presentation/audio/ToolReport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr double CollectionSoundInterval = 0.085;
constexpr double ToolReportInterval = 0.1;

/// A random clip index, never `last` again when there is a choice; -1 without clips.
int PickAvoidingLast(std::size_t count, int& last) {
    if (count == 0) {
        return -1;
    }
    const int size = static_cast<int>(count);
    int index = engine::Random::Range(0, size);
    if (index == last && size > 1) {
        // Moves on by 1 to size - 1 places, which cannot land on `last` again. With five clips and
        // `last` 3, a step of 4 gives (3 + 4) % 5 = 2.
        index = (index + engine::Random::Range(1, size)) % size;
    }
    last = index;
    return index;
}

} // namespace

// Only adds to the batch; AfterAllUpdates plays it.
void GameAudio::PlayCollection(int amount, ToolId tool) {
    if (amount <= 0) {
        return;
    }
    // The first pickup of a batch decides its tool, but a Shovel pickup takes over at any point
    // and is not replaced until the batch has sounded.
    if (_pendingCollectionAmount == 0 || tool == ToolId::Shovel) {
        _pendingCollectionTool = tool;
    }
    _pendingCollectionAmount += amount;
}

void GameAudio::AfterAllUpdates() {
    const double now = engine::Time::unscaledTime();
    // Coins arriving before the interval has passed stay in the batch and add to the next sound,
    // so none are lost.
    if (_pendingCollectionAmount > 0 && now >= _nextCollectionSound) {
        // Emptying the batch also lets the next pickup choose a new tool.
        const int amount = std::exchange(_pendingCollectionAmount, 0);
        const ToolId tool = _pendingCollectionTool;
        _nextCollectionSound = now + CollectionSoundInterval;
        // Without a burst clip, a Shovel batch falls back to the ordinary pickup sound.
        const bool burst = tool == ToolId::Shovel && _coinBurst;
        // Larger batches sound slightly higher, by 0.035 per factor of ten: one coin adds nothing,
        // 100 coins add 0.07 and 1000 add 0.105.
        const float pitch =
            engine::Random::Range(0.92f, 1.12f) + 0.035f * std::log10(static_cast<float>(std::max(amount, 1)));
        Play(burst ? _coinBurst : _coinPickedUp, pitch, tool == ToolId::Vacuum ? 0.30f : 0.52f);
    }
    // A bounce stays where it struck even when the player carrying this object moves on.
    for (std::size_t i = 0; i < _lightningVoices.size(); ++i) {
        if (_lightningVoices[i] != nullptr && _lightningVoices[i]->IsPlaying()) {
            _lightningVoices[i]->GetTransform().SetPosition(_lightningPositions[i]);
        }
    }
}

void GameAudio::PlayToolAction(ToolId tool) {
    const double now = engine::Time::unscaledTime();
    if (now < _nextToolReport) {
        return;
    }
    const ToolReport* report = FindToolReport(tool);
    if (report == nullptr) {
        return;
    }
    // Set only after a report was found, so a tool without one does not hold back the next tool.
    _nextToolReport = now + ToolReportInterval;
    // A reference into the cache: the clip made below stays there, and later reports of the tool
    // reuse it with a slightly different pitch.
    std::shared_ptr<engine::AudioClip>& clip = _toolReports[static_cast<std::size_t>(tool)];
    if (!clip) {
        clip = MakeToolReportClip(*report);
    }
    Play(clip, engine::Random::Range(0.97f, 1.03f), report->volume);
}

void GameAudio::SetVacuumRunning(bool running) {
    SetSuctionRunning(ToolId::Vacuum, running);
}

// Runs the suction sound as a small state machine on the motor voice: start clip, loop and end
// clip for the vacuum, a single loop for the magnet. Update performs the step from start clip to
// loop.
void GameAudio::SetSuctionRunning(ToolId tool, bool running) {
    Initialize();
    // True only when the magnet is on one side of the change. Moving between two other tools
    // during suction keeps the sound running, and `_activeSuctionTool` keeps the first of them.
    const bool magnetSwitch =
        running && tool != _activeSuctionTool && (tool == ToolId::Magnet || _activeSuctionTool == ToolId::Magnet);
    if (running == _vacuumRunning && !magnetSwitch) {
        return;
    }
    // Read before it is overwritten, because the end clip depends on the tool that was running.
    const ToolId previous = _activeSuctionTool;
    _vacuumRunning = running;
    engine::AudioSource& motor = MotorVoice();
    motor.Stop();
    motor.SetLoop(false);
    _activeSuctionTool = running ? tool : ToolId::Hands;
    _vacuumLoopPending = running && tool != ToolId::Magnet;
    std::shared_ptr<engine::AudioClip> clip;
    if (running) {
        clip = tool == ToolId::Magnet ? _magnetActive : _vacuumStart;
        motor.SetLoop(tool == ToolId::Magnet);
    } else if (previous != ToolId::Magnet) {
        clip = _vacuumEnd;
    }
    if (clip) {
        motor.SetClip(std::move(clip));
        motor.Play();
    }
}

void GameAudio::SetVacuumPower(float power) {
    if (_vacuumSource != nullptr) {
        // Half power gives 0.97. Before the first suction there is no motor, so the call has no
        // effect and the power is not remembered.
        _vacuumSource->SetPitch(0.86f + 0.22f * std::clamp(power, 0.0f, 1.0f));
    }
}

void GameAudio::PlayPileImpact(float speed) {
    // Speeds of 2 and below give a pitch of 0.82, 7 gives 0.935, and 12 and above give 1.05. The
    // second sound takes a voice of its own, so one impact uses up to two.
    Play(_coinBurst, 0.82f + 0.23f * std::clamp((speed - 2.0f) / 10.0f, 0.0f, 1.0f), 0.7f);
    Play(_droppingCoinPile, engine::Random::Range(0.9f, 1.05f), 0.42f);
}

void GameAudio::PlayShopBuy() {
    Play(_shopBuy, 1.0f, 0.7f);
}

void GameAudio::PlayProficiencyPoint() {
    Initialize();
    Play(_proficiencyPoint, 1.0f, 0.8f);
}

void GameAudio::PlayDeposit(float presentationSpeed) {
    // Maps 1..3.25 to 0..1. A speed of 2.125 gives t = 0.5, hence a pitch factor of 1.09 before
    // the random part and a volume of 0.15.
    const float t = (std::clamp(presentationSpeed, 1.0f, 3.25f) - 1.0f) / 2.25f;
    Play(_coinPickedUp, (1.0f + 0.18f * t) * engine::Random::Range(0.75f, 0.85f), 0.18f - 0.06f * t);
}

void GameAudio::PlayMagneticShoeCollection() {
    // Has to come before the size is read: until then the clip list is empty and the first sound
    // would be skipped.
    Initialize();
    const int index = PickAvoidingLast(_magneticShoeClips.size(), _lastMagneticShoeClip);
    if (index >= 0) {
        Play(_magneticShoeClips[static_cast<std::size_t>(index)], 1.0f, 0.225f);
    }
}

// Coins have a single clip, varied by pitch, while stone picks from several and avoids repeating
// the last. Landings are louder than steps on both.
void GameAudio::PlayFootstep(bool onCoinPile, bool landing) {
    Initialize();
    if (onCoinPile) {
        Play(_coinFootstep, engine::Random::Range(0.94f, 1.07f), landing ? 0.92f : 0.68f);
        return;
    }
    const int index = PickAvoidingLast(_stoneFootsteps.size(), _lastStoneFootstep);
    if (index >= 0) {
        Play(_stoneFootsteps[static_cast<std::size_t>(index)], engine::Random::Range(0.92f, 1.08f),
             landing ? 0.76f : 0.56f);
    }
}

void GameAudio::PlayLightningBounce(const engine::Vector3& position) {
    Initialize();
    // A disabled player stays silent; it also has no hook to hold a bounce at its position.
    if (!IsActiveAndEnabled() || _lightningClips.empty()) {
        return;
    }
    const int count = static_cast<int>(_lightningClips.size());
    int clip = 0;
    // Draws from one clip fewer and steps over the last one, so the others stay equally likely.
    // With four clips and the last being 1, draws of 0, 1 and 2 become 0, 2 and 3. The first
    // bounce, or a single clip, uses the plain draw.
    if (count >= 2 && _lastLightningClip >= 0) {
        clip = _lightningRandom.Range(0, count - 1);
        if (clip >= _lastLightningClip) {
            ++clip;
        }
    } else {
        clip = _lightningRandom.Range(0, count);
    }
    _lastLightningClip = clip;
    const int index = _nextLightningVoice;
    // Advances whether or not the voice is still sounding, so bounce number thirteen cuts off the
    // first.
    _nextLightningVoice = (_nextLightningVoice + 1) % LightningVoiceCount;
    engine::AudioSource& voice = LightningVoice(index);
    voice.Stop();
    // Remembered for AfterAllUpdates, which puts the voice back here each frame while it plays.
    _lightningPositions[static_cast<std::size_t>(index)] = position;
    voice.GetTransform().SetPosition(position);
    voice.SetClip(_lightningClips[static_cast<std::size_t>(clip)]);
    // [0, 1): the raw output over 2^32.
    voice.SetPitch(0.97f + 0.06f * static_cast<float>(_lightningRandom.NextUInt() / 4294967296.0));
    // Set for every bounce, since LightningVoice creates voices without a volume. With effects at
    // 0.8 this is 0.08.
    voice.SetVolume(_effectsVolume * LightningVolume);
    voice.Play();
}

} // namespace velmora
