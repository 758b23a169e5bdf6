#include "presentation/audio/synth/Synth.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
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

/// A bank of sine oscillators turned by rotation, each with a per-sample gain factor (below 1 for a decay). The
/// oscillators are independent, so one pass over a sample keeps every one busy; every 256 samples the rotation's
/// rounding drift is taken out.
class Oscillators {
public:
    static constexpr std::size_t Capacity = 16;

    void Add(float frequencyHz, float amplitude, float decaySeconds) {
        if (frequencyHz <= 0.0f || frequencyHz >= HighestFrequency || _count == Capacity) {
            return;
        }
        const double angle = Tau * frequencyHz / Rate;
        const double factor = decaySeconds > 0.0f ? std::exp(-1.0 / (decaySeconds * Rate)) : 1.0;
        _cos[_count] = static_cast<float>(std::cos(angle) * factor);
        _sin[_count] = static_cast<float>(std::sin(angle) * factor);
        _x[_count] = amplitude;
        _y[_count] = 0.0f;
        _decaying[_count] = decaySeconds > 0.0f;
        ++_count;
    }

    bool Empty() const { return _count == 0; }

    /// Adds the bank's output × `envelope(i)` to `out` from `start` for `length` samples (clipped to the buffer).
    template <class Envelope> void Render(Samples& out, std::size_t start, std::size_t length, Envelope envelope) {
        const std::size_t end = std::min(out.size(), start + length);
        std::array<float, Capacity> amplitude{};
        for (std::size_t o = 0; o < _count; ++o) {
            amplitude[o] = _x[o];
        }
        for (std::size_t block = start; block < end; block += 256) {
            const std::size_t blockEnd = std::min(end, block + 256);
            for (std::size_t i = block; i < blockEnd; ++i) {
                float sum = 0.0f;
                for (std::size_t o = 0; o < _count; ++o) {
                    const float x = _x[o] * _cos[o] - _y[o] * _sin[o];
                    _y[o] = _x[o] * _sin[o] + _y[o] * _cos[o];
                    _x[o] = x;
                    sum += _y[o];
                }
                out[i] += sum * envelope(i - start);
            }
            for (std::size_t o = 0; o < _count; ++o) {
                const float radius = std::sqrt(_x[o] * _x[o] + _y[o] * _y[o]);
                if (!_decaying[o] && radius > 0.0f) {
                    _x[o] *= amplitude[o] / radius;
                    _y[o] *= amplitude[o] / radius;
                }
            }
        }
    }

private:
    std::size_t _count = 0;
    std::array<float, Capacity> _x{}, _y{}, _cos{}, _sin{};
    std::array<bool, Capacity> _decaying{};
};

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

float LinearEnvelope(std::size_t i, std::size_t total, std::size_t attack, std::size_t release) {
    if (i >= total) {
        return 0.0f;
    }
    float level = 1.0f;
    if (i < attack) {
        level = static_cast<float>(i) / static_cast<float>(attack);
    }
    if (total - i < release) {
        level = std::min(level, static_cast<float>(total - i) / static_cast<float>(release));
    }
    return level;
}

} // namespace

Samples Silence(float seconds) {
    return Samples(FrameAt(seconds), 0.0f);
}

float Sine(double cycles) {
    const double wrapped = cycles - std::floor(cycles);
    const double position = wrapped * SineTableSize;
    const auto index = static_cast<std::size_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    const auto& table = SineTable();
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

OnePole::OnePole(float cutoffHz)
    : _a(static_cast<float>(1.0 - std::exp(-Tau * std::clamp(cutoffHz, 1.0f, HighestFrequency) / Rate))) {}

BandPass::BandPass(float centreHz, float q) {
    const double w = Tau * std::clamp(centreHz, 10.0f, HighestFrequency) / Rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    _b0 = static_cast<float>(alpha / a0);
    _b2 = -_b0;
    _a1 = static_cast<float>(-2.0 * std::cos(w) / a0);
    _a2 = static_cast<float>((1.0 - alpha) / a0);
}

float BandPass::Process(float x) {
    const float y = _b0 * x + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
}

void AddStrike(Samples& out, float atSeconds, std::span<const Partial> partials, float attackSeconds) {
    Oscillators bank;
    float longest = 0.0f;
    for (const Partial& partial : partials) {
        bank.Add(partial.frequencyHz, partial.amplitude, partial.decaySeconds);
        // Until the partial has fallen below 1e-4.
        longest = std::max(longest, partial.decaySeconds * std::log(std::max(partial.amplitude, 1e-4f) / 1e-4f));
    }
    const std::size_t attack = std::max<std::size_t>(1, FrameAt(attackSeconds));
    bank.Render(out, FrameAt(atSeconds), FrameAt(longest) + 1, [attack](std::size_t i) {
        return i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
    });
}

void AddNote(Samples& out, float atSeconds, const Note& note) {
    Oscillators bank;
    for (std::size_t k = 0; k < note.harmonics.size(); ++k) {
        const float frequency = note.frequencyHz * static_cast<float>(k + 1);
        const float amplitude = note.amplitude * note.harmonics[k];
        if (note.detune > 0.0f) {
            bank.Add(frequency, 0.5f * amplitude, 0.0f);
            bank.Add(frequency * (1.0f + note.detune), 0.5f * amplitude, 0.0f);
        } else {
            bank.Add(frequency, amplitude, 0.0f);
        }
    }
    const std::size_t total = FrameAt(note.durationSeconds);
    const std::size_t attack = std::max<std::size_t>(1, FrameAt(note.attackSeconds));
    const std::size_t release = std::max<std::size_t>(1, FrameAt(note.releaseSeconds));
    bank.Render(out, FrameAt(atSeconds), total,
                [=](std::size_t i) { return LinearEnvelope(i, total, attack, release); });
}

void AddPluck(Samples& out, float atSeconds, float frequencyHz, float amplitude, float decaySeconds, float brightness,
              int seed) {
    const auto period = static_cast<std::size_t>(std::max(2.0f, std::round(Rate / frequencyHz)));
    Samples line(period);
    Noise noise(seed);
    OnePole soften(200.0f + 8000.0f * brightness);
    for (float& value : line) {
        value = soften.Lowpass(noise.Next());
    }
    // Each trip round the string loses this much, so the note falls by 1/e in `decaySeconds`.
    const float loss = std::exp(-static_cast<float>(period) / (decaySeconds * Rate));
    const std::size_t start = FrameAt(atSeconds);
    const std::size_t end = std::min(out.size(), start + FrameAt(decaySeconds * 7.0f));
    std::size_t head = 0;
    float previous = line[period - 1];
    for (std::size_t i = start; i < end; ++i) {
        const float current = line[head];
        out[i] += amplitude * current;
        line[head] = loss * 0.5f * (current + previous);
        previous = current;
        head = head + 1 == period ? 0 : head + 1;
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
        out[i] += glide.amplitude * LinearEnvelope(i - start, total, attack, release) * sum;
        phase += frequency / Rate;
        phase -= std::floor(phase);
        frequency *= ratio;
    }
}

void Lowpass(Samples& samples, float cutoffHz) {
    OnePole filter(cutoffHz);
    for (float& value : samples) {
        value = filter.Lowpass(value);
    }
}

void Highpass(Samples& samples, float cutoffHz) {
    OnePole filter(cutoffHz);
    for (float& value : samples) {
        value = filter.Highpass(value);
    }
}

void Room(Samples& samples, float roomSeconds, float wet) {
    // Mutually prime delays (in samples at 22,050 per second) keep the echoes from lining up.
    constexpr std::array<std::size_t, 4> CombDelays{701, 787, 853, 929};
    constexpr std::array<std::size_t, 2> AllPassDelays{241, 83};
    std::array<Samples, 4> combs;
    std::array<float, 4> feedback{};
    for (std::size_t c = 0; c < combs.size(); ++c) {
        combs[c].assign(CombDelays[c], 0.0f);
        // Each comb falls by 60 dB in `roomSeconds`.
        feedback[c] = std::pow(0.001f, static_cast<float>(CombDelays[c]) / (roomSeconds * Rate));
    }
    std::array<Samples, 2> allPasses{Samples(AllPassDelays[0]), Samples(AllPassDelays[1])};
    std::array<std::size_t, 4> combHeads{};
    std::array<std::size_t, 2> allPassHeads{};
    OnePole damping(4500.0f);
    for (float& value : samples) {
        const float input = damping.Lowpass(value) * 0.25f;
        float reverb = 0.0f;
        for (std::size_t c = 0; c < combs.size(); ++c) {
            float& slot = combs[c][combHeads[c]];
            reverb += slot;
            slot = input + slot * feedback[c];
            combHeads[c] = combHeads[c] + 1 == CombDelays[c] ? 0 : combHeads[c] + 1;
        }
        for (std::size_t a = 0; a < allPasses.size(); ++a) {
            float& slot = allPasses[a][allPassHeads[a]];
            const float delayed = slot;
            slot = reverb + 0.5f * delayed;
            reverb = delayed - 0.5f * slot;
            allPassHeads[a] = allPassHeads[a] + 1 == AllPassDelays[a] ? 0 : allPassHeads[a] + 1;
        }
        value += wet * reverb;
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
