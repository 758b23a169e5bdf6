#pragma once

#include <memory>

namespace engine {
class Texture2D;
}

namespace velmora {

/// The node icons of the proficiency tree, made in code: a white symbol per branch, registered as generators under
/// each ruleset's icon folder ("ProficiencyIcons/", "ProficiencyIconsV11/", "ProficiencyIconsV10/") followed by the
/// decimal id of every node of that ruleset's tree.
class ProficiencyIcons {
public:
    /// Registers the generators of all three trees (start-up preparation).
    static void Register();
    /// A new texture with the symbol of `branch` (0..6; other branches get branch 0's), 64 × 64, white on
    /// transparent.
    static std::shared_ptr<engine::Texture2D> Symbol(int branch);
};

} // namespace velmora
