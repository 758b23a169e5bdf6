#include "progression/ToolDefinition.h"

#include <utility>

namespace velmora {

namespace {
// The hands, shovel and magnet are always driven by the held button; the comparison is unsigned so that a
// negative id never counts as one of them.
bool IsCoreTool(ToolId id) {
    return static_cast<std::uint32_t>(id) <= 2u;
}
} // namespace

ToolDefinition::ToolDefinition(ToolId id, std::string displayName, float radius, std::int32_t strength, float interval,
                               float flightDuration, float reach, bool continuous)
    : id(id), displayName(std::move(displayName)), radius(radius), strength(strength), interval(interval),
      flightDuration(flightDuration), reach(reach), continuous(continuous) {}

bool ToolDefinition::UsesContinuousInput() const {
    return IsCoreTool(id) || continuous;
}

bool ToolDefinition::WantsUse(bool pressedThisFrame, bool held) const {
    const bool firesOnPress = static_cast<std::int32_t>(id) > 2 && !continuous;
    return firesOnPress ? pressedThisFrame : held;
}

} // namespace velmora
