#pragma once

#include "progression/ToolId.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace velmora {

/// The mechanical report of a tool: a tone gliding from its base frequency down to a quarter of it, mixed with a
/// share of noise, under a cubic decay.
struct ToolReport {
    ToolId tool;
    /// The clip's name: the tool's enumeration name followed by " mechanical report".
    const char* name;
    float baseFrequency; // Hz
    float noiseShare;    // 0..1
    int samples;         // at 22,050 per second
    float volume;        // before the effects volume
};

/// The report of `tool`, or null for a tool that has none.
const ToolReport* FindToolReport(ToolId tool);

/// Synthesises the report's clip; the same every time (its noise is seeded with the tool's number × 137).
std::shared_ptr<engine::AudioClip> MakeToolReportClip(const ToolReport& report);

} // namespace velmora
