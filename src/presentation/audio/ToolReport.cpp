/*
 * Looks up a tool's sound settings in a fixed table and renders such settings into a clip sample
 * by sample. FindToolReport hands out a pointer into the table, and MakeToolReportClip takes an
 * entry as its input. Each sample blends a falling sine with seeded noise, then shapes the blend
 * with a short rise and a cubic fall.
 */
#include "presentation/audio/ToolReport.h"

#include "engine/audio/AudioClip.h"
#include "engine/math/SeededRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace velmora {

namespace {

constexpr std::array<ToolReport, 7> Reports{{
    {ToolId::TinyMagnet, "TinyMagnet mechanical report", 680.0f, 0.12f, 1985, 0.16f},
    {ToolId::CoinRake, "CoinRake mechanical report", 180.0f, 0.8f, 2205, 0.12f},
    {ToolId::CoinRailgun, "CoinRailgun mechanical report", 1100.0f, 0.25f, 3087, 0.22f},
    {ToolId::CoinShotgun, "CoinShotgun mechanical report", 95.0f, 0.85f, 4190, 0.3f},
    {ToolId::TeslaFork, "TeslaFork mechanical report", 430.0f, 0.65f, 2867, 0.22f},
    {ToolId::PrismRail, "PrismRail mechanical report", 920.0f, 0.08f, 3528, 0.2f},
    {ToolId::GravityAnchor, "GravityAnchor mechanical report", 260.0f, 0.18f, 4851, 0.24f},
}};

} // namespace

const ToolReport* FindToolReport(ToolId tool) {
    const auto found =
        std::find_if(Reports.begin(), Reports.end(), [tool](const ToolReport& r) { return r.tool == tool; });
    // The table has static storage, so the pointer stays valid for the whole run and must not be
    // deleted.
    return found == Reports.end() ? nullptr : &*found;
}

std::shared_ptr<engine::AudioClip> MakeToolReportClip(const ToolReport& report) {
    engine::SeededRandom random(static_cast<int>(report.tool) * 137);
    const double rate = engine::AudioClip::GeneratedFrequency;
    const double count = report.samples;
    std::vector<float> samples(static_cast<std::size_t>(report.samples));
    double phase = 0.0;
    for (int i = 0; i < report.samples; ++i) {
        const double t = i / count;
        const double frequency = report.baseFrequency * (1.0 - 0.75 * t);
        // Phase is summed step by step because the frequency changes with each sample: at t = 0.5
        // a 680 Hz tone has fallen to 425 Hz.
        phase += 2.0 * std::numbers::pi * frequency / rate;
        // [0, 1): the raw output over 2^32.
        const double r = random.NextUInt() / 4294967296.0;
        // Rises from 0 to 1 over the first 32 samples, so the clip does not start with a jump.
        const double attack = std::min(i / 32.0, 1.0);
        // Halfway through, the level is down to 0.125.
        const double decay = (1.0 - t) * (1.0 - t) * (1.0 - t);
        samples[static_cast<std::size_t>(i)] = static_cast<float>(
            attack * decay * ((1.0 - report.noiseShare) * std::sin(phase) + report.noiseShare * (2.0 * r - 1.0)));
    }
    return std::make_shared<engine::AudioClip>(report.name, std::move(samples));
}

} // namespace velmora
