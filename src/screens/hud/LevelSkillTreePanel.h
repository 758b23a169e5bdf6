#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace velmora {

class GameProgressManager;

/// The plain skill tree of a level whose tree is authored rather than a vault catalog: one column of cards per
/// branch, each with a learn button, in a scroll view. Drawn during the interface pass by the heads-up display and
/// by the prototype level's driver; it keeps only its scroll position between frames.
class LevelSkillTreePanel {
public:
    /// Draws the panel into `rect` (interface units) for the run `progress`; a pressed learn button learns its
    /// node through the run's own lock rules.
    void Draw(const engine::Rect& rect, GameProgressManager& progress);

private:
    engine::Vector2 _scroll{0.0f, 0.0f};
};

} // namespace velmora
