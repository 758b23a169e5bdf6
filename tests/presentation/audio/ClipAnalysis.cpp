#include "presentation/audio/ClipAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace velmora::test {

namespace {

constexpr std::size_t Window = 1024;
constexpr int Bands = 12;
constexpr double Rate = 22050.0;
constexpr double LowestHz = 40.0;

void Fft(std::vector<std::complex<double>>& values) {
    const std::size_t n = values.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(values[i], values[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = values[start + k];
                const std::complex<double> odd = values[start + k + length / 2] * w;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                w *= turn;
            }
        }
    }
}

} // namespace

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float value : samples) {
        peak = std::max(peak, std::abs(value));
    }
    return peak;
}

float Rms(std::span<const float> samples) {
    double power = 0.0;
    for (float value : samples) {
        power += static_cast<double>(value) * value;
    }
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(power / static_cast<double>(samples.size())));
}

float LargestStep(std::span<const float> samples) {
    float largest = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    return largest;
}

float TypicalStep(std::span<const float> samples) {
    double total = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        total += std::abs(samples[i] - samples[i - 1]);
    }
    return samples.size() < 2 ? 0.0f : static_cast<float>(total / static_cast<double>(samples.size() - 1));
}

std::vector<double> BandProfile(std::span<const float> samples) {
    std::vector<double> bands(Bands, 0.0);
    const double octaves = std::log2(Rate / 2.0 / LowestHz);
    std::vector<std::complex<double>> frame(Window);
    for (std::size_t start = 0; start < samples.size(); start += Window / 2) {
        for (std::size_t i = 0; i < Window; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / Window);
            frame[i] = start + i < samples.size() ? hann * samples[start + i] : 0.0;
        }
        Fft(frame);
        for (std::size_t bin = 1; bin < Window / 2; ++bin) {
            const double hz = static_cast<double>(bin) * Rate / Window;
            if (hz < LowestHz) {
                continue;
            }
            const int band = std::min(Bands - 1, static_cast<int>(std::log2(hz / LowestHz) / octaves * Bands));
            bands[static_cast<std::size_t>(band)] += std::norm(frame[bin]);
        }
    }
    double total = 0.0;
    for (double energy : bands) {
        total += energy;
    }
    for (double& energy : bands) {
        energy = total > 0.0 ? energy / total : 0.0;
    }
    return bands;
}

double CosineSimilarity(const std::vector<double>& a, const std::vector<double>& b) {
    double dot = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        dot += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return aa > 0.0 && bb > 0.0 ? dot / std::sqrt(aa * bb) : 0.0;
}

} // namespace velmora::test
