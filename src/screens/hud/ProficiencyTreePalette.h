#pragma once

#include "presentation/ui/VaultTheme.h"

#include "engine/math/Color.h"

namespace velmora {

/// The proficiency tree's own colours over the theme's.
struct ProficiencyTreePalette {
    static constexpr engine::Color Ink = VaultTheme::Ink;
    static constexpr engine::Color Paper = VaultTheme::Surface;
    static constexpr engine::Color Brass = VaultTheme::Gold;
    /// Requirement and junction links that are not yet learned.
    static constexpr engine::Color Teal{0.24f, 0.55f, 0.52f, 1.0f};
    /// Mechanic unlocks' rim target.
    static constexpr engine::Color Mechanic{0.32f, 0.76f, 0.81f, 1.0f};
    /// Where a refused node's rim and fill turn.
    static constexpr engine::Color DeniedRim{0.88f, 0.28f, 0.18f, 1.0f};
    static constexpr engine::Color DeniedFill{0.38f, 0.10f, 0.07f, 1.0f};
};

} // namespace velmora
