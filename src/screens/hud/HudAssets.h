#pragma once

#include <memory>

namespace engine {
class Texture2D;
}

namespace velmora {

/// The display's pictures made in code, answered by resource path once `Register` ran: the bag icon "UI/SwapBag".
struct HudAssets {
    /// Registers the generators with Resources (again is harmless).
    static void Register();
    /// The bag icon: a white sack with a tied neck on transparency, 32 × 32, tinted when drawn.
    static std::shared_ptr<engine::Texture2D> PaintBag();
};

} // namespace velmora
