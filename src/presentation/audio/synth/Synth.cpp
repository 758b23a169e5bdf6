#include "presentation/audio/synth/Synth.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace velmora::synth {

namespace {

constexpr double Tau = 2.0 * std::numbers::pi;
/// Partials above this fold back into the audible range; they are left out.
constexpr float HighestFrequency = 0.45f * Rate;
constexpr int SineTableSize = 4096;

std::size_t FrameAt(float seconds) {
    return static_cast<std::size_t>(std::max(0.0f, std::round(seconds * Rate)));
}

/// Eight consecutive samples, worked on at once by the vector units.
constexpr std::size_t LaneCount = 8;
using Lanes = float __attribute__((vector_size(LaneCount * sizeof(float))));

/// Adds amplitude × sin(2π × frequency × n / rate), decaying by 1/e every `decaySeconds` (0: held), to the `count`
/// samples at `target`. The sine is turned by rotation on eight lanes of consecutive samples at once, each lane
/// stepping eight samples a turn; a held tone's lanes are brought back to their radius now and then against rounding
/// drift.
void AddSine(float* target, std::size_t count, float frequencyHz, float amplitude, float decaySeconds) {
    if (frequencyHz <= 0.0f || frequencyHz >= HighestFrequency || amplitude == 0.0f) {
        return;
    }
    const double angle = Tau * frequencyHz / Rate;
    const double factor = decaySeconds > 0.0f ? std::exp(-1.0 / (decaySeconds * Rate)) : 1.0;
    Lanes x{}, y{}, radius{};
    for (std::size_t k = 0; k < LaneCount; ++k) {
        const double level = amplitude * std::pow(factor, static_cast<double>(k));
        x[k] = static_cast<float>(level * std::cos(angle * static_cast<double>(k)));
        y[k] = static_cast<float>(level * std::sin(angle * static_cast<double>(k)));
        radius[k] = static_cast<float>(level);
    }
    const double stepFactor = std::pow(factor, static_cast<double>(LaneCount));
    const auto c = static_cast<float>(std::cos(angle * LaneCount) * stepFactor);
    const auto s = static_cast<float>(std::sin(angle * LaneCount) * stepFactor);
    std::size_t n = 0;
    for (std::size_t turn = 1; n + LaneCount <= count; n += LaneCount, ++turn) {
        Lanes current;
        std::memcpy(&current, target + n, sizeof current);
        current += y;
        std::memcpy(target + n, &current, sizeof current);
        const Lanes turned = x * c - y * s;
        y = x * s + y * c;
        x = turned;
        if (decaySeconds <= 0.0f && turn % 64 == 0) {
            for (std::size_t k = 0; k < LaneCount; ++k) {
                const float scale = radius[k] / std::sqrt(x[k] * x[k] + y[k] * y[k]);
                x[k] *= scale;
                y[k] *= scale;
            }
        }
    }
    for (std::size_t k = 0; n + k < count; ++k) {
        target[n + k] += y[k];
    }
}

/// Scratch room for one chord or one plucked string, reused from call to call.
Samples& Scratch(std::size_t count) {
    thread_local Samples scratch;
    scratch.assign(count, 0.0f);
    return scratch;
}

/// Adds `part` × `envelope(i)` to `out` from `start` (clipped to the buffer).
template <class Envelope> void Mix(Samples& out, std::size_t start, const Samples& part, Envelope envelope) {
    const std::size_t count = start < out.size() ? std::min(part.size(), out.size() - start) : 0;
    float* target = out.data() + start;
    // A 32-bit count converts to float on the vector units; buffers stay far below 2^31 samples.
    const auto total = static_cast<std::int32_t>(count);
    for (std::int32_t i = 0; i < total; ++i) {
        target[i] += part[static_cast<std::size_t>(i)] * envelope(static_cast<float>(i));
    }
}

/// Samples until a partial decaying from `amplitude` has fallen below audibility in the mix (2e-3).
std::size_t AudibleLength(float amplitude, float decaySeconds) {
    return FrameAt(decaySeconds * std::log(std::max(amplitude, 2e-3f) / 2e-3f)) + 1;
}

const std::array<float, SineTableSize + 1>& SineTable() {
    static const std::array<float, SineTableSize + 1> table = [] {
        std::array<float, SineTableSize + 1> values{};
        for (int i = 0; i <= SineTableSize; ++i) {
            values[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(Tau * i / SineTableSize));
        }
        return values;
    }();
    return table;
}

/// 0 → 1 over the first samples, 1 → 0 over the last of `total`; the ramps are given by their reciprocal lengths.
float LinearEnvelope(float i, float total, float perAttackSample, float perReleaseSample) {
    return std::max(0.0f, std::min(std::min(1.0f, i * perAttackSample), (total - i) * perReleaseSample));
}

/// A one-pole filter: low-pass output, or high-pass as the input minus it.
class OnePole {
public:
    explicit OnePole(float cutoffHz)
        : _a(static_cast<float>(1.0 - std::exp(-Tau * std::clamp(cutoffHz, 1.0f, HighestFrequency) / Rate))) {}
    float Lowpass(float x) { return _z += _a * (x - _z); }
    float Highpass(float x) { return x - Lowpass(x); }

private:
    float _a;
    float _z = 0.0f;
};

/// sin(2π × cycles), from a table; accurate to about 1e-6.
float Sine(double cycles) {
    const double wrapped = cycles - std::floor(cycles);
    const double position = wrapped * SineTableSize;
    const auto index = static_cast<std::size_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    const auto& table = SineTable();
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

/// Scales the loudest sample to `peak`.
void Normalize(Samples& samples, float peak) {
    float loudest = 0.0f;
    for (float value : samples) {
        loudest = std::max(loudest, std::abs(value));
    }
    if (loudest > 0.0f) {
        const float gain = peak / loudest;
        for (float& value : samples) {
            value *= gain;
        }
    }
}

/// Turns a buffer into a seamless loop `crossfadeSeconds` shorter: its tail is blended into its head, so the last
/// sample runs on into the first.
void MakeLoop(Samples& samples, float crossfadeSeconds) {
    const std::size_t blend = std::min(FrameAt(crossfadeSeconds), samples.size() / 2);
    const std::size_t length = samples.size() - blend;
    for (std::size_t i = 0; i < blend; ++i) {
        // Equal-power blend: the head fades in while the sound that followed the loop's end fades out.
        const float t = static_cast<float>(i) / static_cast<float>(blend);
        const float in = std::sin(0.5f * static_cast<float>(std::numbers::pi) * t);
        const float out = std::cos(0.5f * static_cast<float>(std::numbers::pi) * t);
        samples[i] = samples[i] * in + samples[length + i] * out;
    }
    samples.resize(length);
}

} // namespace

Samples Silence(float seconds) {
    return Samples(FrameAt(seconds), 0.0f);
}

void AddStrike(Samples& out, float atSeconds, std::span<const Partial> partials) {
    const std::size_t start = FrameAt(atSeconds);
    if (start >= out.size()) {
        return;
    }
    for (const Partial& partial : partials) {
        const std::size_t count = std::min(out.size() - start, AudibleLength(partial.amplitude, partial.decaySeconds));
        AddSine(out.data() + start, count, partial.frequencyHz, partial.amplitude, partial.decaySeconds);
    }
}

void AddNote(Samples& out, float atSeconds, const Note& note) {
    constexpr std::array<int, 1> Unison{0};
    AddChord(out, atSeconds, note, Unison);
}

void AddChord(Samples& out, float atSeconds, const Note& note, std::span<const int> semitones) {
    const std::size_t total = FrameAt(note.durationSeconds);
    Samples& tones = Scratch(total);
    for (int semitone : semitones) {
        const float root = note.frequencyHz * std::exp2(static_cast<float>(semitone) / 12.0f);
        for (std::size_t k = 0; k < note.harmonics.size(); ++k) {
            const float frequency = root * static_cast<float>(k + 1);
            const float amplitude = note.amplitude * note.harmonics[k];
            // The fundamental alone is doubled: its beat is what the ear follows.
            if (k == 0 && note.detune > 0.0f) {
                AddSine(tones.data(), total, frequency, 0.5f * amplitude, 0.0f);
                AddSine(tones.data(), total, frequency * (1.0f + note.detune), 0.5f * amplitude, 0.0f);
            } else {
                AddSine(tones.data(), total, frequency, amplitude, 0.0f);
            }
        }
    }
    const auto length = static_cast<float>(total);
    const float rise = 1.0f / static_cast<float>(std::max<std::size_t>(1, FrameAt(note.attackSeconds)));
    const float fall = 1.0f / static_cast<float>(std::max<std::size_t>(1, FrameAt(note.releaseSeconds)));
    Mix(out, FrameAt(atSeconds), tones, [=](float i) { return LinearEnvelope(i, length, rise, fall); });
}

void AddPluck(Samples& out, float atSeconds, float frequencyHz, float amplitude, float decaySeconds, float brightness,
              int seed) {
    const auto period = static_cast<std::size_t>(std::max(2.0f, std::round(Rate / frequencyHz)));
    const std::size_t start = FrameAt(atSeconds);
    if (start >= out.size()) {
        return;
    }
    const std::size_t count = std::min(out.size() - start, std::max(period + 1, FrameAt(decaySeconds * 4.0f)));
    // The string's sound, written out: one period of softened noise, then every sample the average of the two that
    // came round the string a period earlier, less the trip's loss (so the note falls by 1/e in `decaySeconds`).
    // Each period depends only on the one before, so a whole period is worked at once.
    Samples& string = Scratch(count);
    Noise noise(seed);
    OnePole soften(200.0f + 8000.0f * brightness);
    for (std::size_t i = 0; i < std::min(period, count); ++i) {
        string[i] = soften.Lowpass(noise.Next());
    }
    const float loss = 0.5f * std::exp(-static_cast<float>(period) / (decaySeconds * Rate));
    if (period < count) {
        string[period] = loss * (string[0] + string[period - 1]);
    }
    for (std::size_t from = period + 1; from < count; from += period) {
        const std::size_t to = std::min(count, from + period);
        const float* earlier = string.data() + from - period;
        float* now = string.data() + from;
        for (std::size_t i = 0; i < to - from; ++i) {
            now[i] = loss * (earlier[i] + earlier[i - 1]);
        }
    }
    float* target = out.data() + start;
    for (std::size_t i = 0; i < count; ++i) {
        target[i] += amplitude * string[i];
    }
}

void AddNoise(Samples& out, float atSeconds, const NoiseBurst& burst) {
    Noise noise(burst.seed);
    OnePole low(burst.highHz);
    OnePole high(burst.lowHz);
    const std::size_t start = FrameAt(atSeconds);
    const std::size_t total = FrameAt(burst.durationSeconds);
    const std::size_t end = std::min(out.size(), start + total);
    const std::size_t attack = std::max<std::size_t>(1, FrameAt(burst.attackSeconds));
    const float decay = burst.decaySeconds > 0.0f ? std::exp(-1.0f / (burst.decaySeconds * Rate)) : 1.0f;
    float level = burst.amplitude;
    for (std::size_t i = start; i < end; ++i) {
        const std::size_t n = i - start;
        const float rise = n < attack ? static_cast<float>(n) / static_cast<float>(attack) : 1.0f;
        out[i] += level * rise * high.Highpass(low.Lowpass(noise.Next()));
        if (n >= attack) {
            level *= decay;
        }
    }
}

void AddGlide(Samples& out, float atSeconds, const Glide& glide) {
    const std::size_t start = FrameAt(atSeconds);
    const std::size_t total = FrameAt(glide.durationSeconds);
    const std::size_t end = std::min(out.size(), start + total);
    const std::size_t attack = std::max<std::size_t>(1, FrameAt(glide.attackSeconds));
    const std::size_t release = std::max<std::size_t>(1, FrameAt(glide.releaseSeconds));
    const double ratio =
        std::pow(static_cast<double>(glide.toHz) / glide.fromHz, 1.0 / std::max<std::size_t>(total, 1));
    double frequency = glide.fromHz;
    double phase = 0.0;
    for (std::size_t i = start; i < end; ++i) {
        float sum = 0.0f;
        for (std::size_t k = 0; k < glide.harmonics.size(); ++k) {
            if (frequency * static_cast<double>(k + 1) < HighestFrequency) {
                sum += glide.harmonics[k] * Sine(phase * static_cast<double>(k + 1));
            }
        }
        out[i] += glide.amplitude *
                  LinearEnvelope(static_cast<float>(i - start), static_cast<float>(total), static_cast<float>(attack),
                                 static_cast<float>(release)) *
                  sum;
        phase += frequency / Rate;
        phase -= std::floor(phase);
        frequency *= ratio;
    }
}

void AddInto(Samples& out, float atSeconds, const Samples& sound) {
    Mix(out, FrameAt(atSeconds), sound, [](float) { return 1.0f; });
}

void Lowpass(Samples& samples, float cutoffHz) {
    OnePole filter(cutoffHz);
    for (float& value : samples) {
        value = filter.Lowpass(value);
    }
}

namespace {

/// One delay line of the room: a ring of 1,024 samples kept twice over, so any run of a block's length reads without
/// wrapping.
class RoomLine {
public:
    static constexpr std::size_t Ring = 1024;
    static constexpr std::size_t Block = 64;

    explicit RoomLine(std::size_t delay) : _delay(delay) {}

    /// The block of samples written `delay` samples before the block starting at `head` (a multiple of Block).
    void Delayed(std::size_t head, float* into) const {
        std::memcpy(into, _ring.data() + ((head - _delay) & (Ring - 1)), Block * sizeof(float));
    }
    void Write(std::size_t head, const float* values) {
        const std::size_t at = head & (Ring - 1);
        std::memcpy(_ring.data() + at, values, Block * sizeof(float));
        std::memcpy(_ring.data() + at + Ring, values, Block * sizeof(float));
    }
    std::size_t DelaySamples() const { return _delay; }

private:
    std::size_t _delay;
    std::array<float, 2 * Ring> _ring{};
};

} // namespace

void Room(Samples& samples, float roomSeconds, float wet) {
    // Mutually prime delays (in samples at 22,050 per second) keep the echoes from lining up. Every delay is longer
    // than a block, so a whole block of each line is worked at once.
    constexpr std::size_t Block = RoomLine::Block;
    constexpr float AllPassGain = 0.5f;
    std::array<RoomLine, 4> combs{RoomLine(701), RoomLine(787), RoomLine(853), RoomLine(929)};
    std::array<RoomLine, 2> allPasses{RoomLine(241), RoomLine(83)};
    std::array<float, 4> feedback{};
    for (std::size_t c = 0; c < combs.size(); ++c) {
        // Each comb falls by 60 dB in `roomSeconds`.
        feedback[c] = std::pow(0.001f, static_cast<float>(combs[c].DelaySamples()) / (roomSeconds * Rate));
    }
    std::array<float, Block> input{}, reverb{}, delayed{}, fed{};
    float previous = 0.0f;
    for (std::size_t head = 0; head < samples.size(); head += Block) {
        const std::size_t length = std::min(Block, samples.size() - head);
        // The room hears a softened sound: each sample averaged with the one before (a gentle top cut, 3 dB down at
        // 5.5 kHz).
        input.fill(0.0f);
        const float* block = samples.data() + head;
        input[0] = 0.125f * (block[0] + previous);
        for (std::size_t i = 1; i < length; ++i) {
            input[i] = 0.125f * (block[i] + block[i - 1]);
        }
        previous = samples[head + length - 1];
        reverb.fill(0.0f);
        for (std::size_t c = 0; c < combs.size(); ++c) {
            combs[c].Delayed(head, delayed.data());
            for (std::size_t i = 0; i < Block; ++i) {
                reverb[i] += delayed[i];
                fed[i] = input[i] + feedback[c] * delayed[i];
            }
            combs[c].Write(head, fed.data());
        }
        for (RoomLine& allPass : allPasses) {
            allPass.Delayed(head, delayed.data());
            for (std::size_t i = 0; i < Block; ++i) {
                fed[i] = reverb[i] + AllPassGain * delayed[i];
                reverb[i] = delayed[i] - AllPassGain * fed[i];
            }
            allPass.Write(head, fed.data());
        }
        for (std::size_t i = 0; i < length; ++i) {
            samples[head + i] += wet * reverb[i];
        }
    }
}

void Fade(Samples& samples, float inSeconds, float outSeconds) {
    if (samples.empty()) {
        return;
    }
    const std::size_t count = samples.size();
    const std::size_t in = std::clamp<std::size_t>(FrameAt(inSeconds), 1, count);
    const std::size_t out = std::clamp<std::size_t>(FrameAt(outSeconds), 1, count);
    for (std::size_t i = 0; i < in; ++i) {
        samples[i] *= 0.5f - 0.5f * std::cos(static_cast<float>(std::numbers::pi) * static_cast<float>(i) / in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        const std::size_t index = count - 1 - i;
        samples[index] *= 0.5f - 0.5f * std::cos(static_cast<float>(std::numbers::pi) * static_cast<float>(i) / out);
    }
}

std::shared_ptr<engine::AudioClip> FinishOneShot(std::string name, Samples samples, float peak) {
    Normalize(samples, peak);
    Fade(samples, 0.004f, 0.004f);
    return std::make_shared<engine::AudioClip>(std::move(name), std::move(samples));
}

std::shared_ptr<engine::AudioClip> FinishLoop(std::string name, Samples samples, float peak) {
    MakeLoop(samples, 0.25f);
    Normalize(samples, peak);
    return std::make_shared<engine::AudioClip>(std::move(name), std::move(samples));
}

} // namespace velmora::synth
