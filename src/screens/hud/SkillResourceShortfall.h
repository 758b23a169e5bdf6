#pragma once

#include <optional>
#include <string>

namespace velmora {

class GameProgressManager;
class SkillDefinition;

/// What a node still lacks in collected coins and proficiency points, as the tree and the quick-buy card say it:
/// "Need {0:N0} more collected coins" and/or "Need {0} more proficiency points" on separate lines; none for a
/// learned node or when nothing is missing.
std::optional<std::string> SkillResourceShortfall(const GameProgressManager& progress, const SkillDefinition& skill);

} // namespace velmora
