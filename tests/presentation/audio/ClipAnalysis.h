#pragma once

#include <span>
#include <vector>

namespace velmora::test {

/// The loudest sample's magnitude.
float Peak(std::span<const float> samples);
/// Root mean square level.
float Rms(std::span<const float> samples);
/// The largest change from one sample to the next.
float LargestStep(std::span<const float> samples);
/// The mean size of the change from one sample to the next.
float TypicalStep(std::span<const float> samples);
/// Share of the sound's energy in each of 12 bands spaced evenly in pitch from 40 Hz to 11,025 Hz (windowed spectra
/// of 1,024 samples at 22,050 per second, summed over the clip).
std::vector<double> BandProfile(std::span<const float> samples);
/// Cosine of the angle between two profiles: 1 for the same shape.
double CosineSimilarity(const std::vector<double>& a, const std::vector<double>& b);

} // namespace velmora::test
