#pragma once

#include "presentation/ui/VaultTheme.h"

#include "engine/math/Color.h"

namespace velmora {

/// Colours the overlay and the tool readouts share.
struct HudPalette {
    /// Meter tracks: the muted colour at 18 %.
    static constexpr engine::Color Track{VaultTheme::Muted.r, VaultTheme::Muted.g, VaultTheme::Muted.b, 0.18f};
    /// Full bag, denial flash, active overdrive.
    static constexpr engine::Color Warning{1.0f, 0.48f, 0.3f, 1.0f};
    /// Unlit meter cells.
    static constexpr engine::Color UnlitCell{0.3f, 0.32f, 0.32f, 0.7f};
    /// The dark outline of outlined text.
    static constexpr engine::Color Outline{0.015f, 0.012f, 0.008f, 0.95f};
};

} // namespace velmora
