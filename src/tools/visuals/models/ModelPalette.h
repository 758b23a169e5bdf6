#pragma once

#include "engine/math/Color.h"

namespace velmora::palette {

// The colours the tool models share.

inline const engine::Color Steel{0.66f, 0.68f, 0.72f, 1.0f};
inline const engine::Color DarkSteel{0.16f, 0.17f, 0.2f, 1.0f};
inline const engine::Color Rubber{0.07f, 0.07f, 0.08f, 1.0f};
inline const engine::Color Brass{0.82f, 0.58f, 0.22f, 1.0f};
inline const engine::Color Gold{0.95f, 0.74f, 0.2f, 1.0f};
inline const engine::Color Wood{0.56f, 0.37f, 0.2f, 1.0f};
inline const engine::Color Dial{0.92f, 0.9f, 0.84f, 1.0f};
inline const engine::Color Needle{0.86f, 0.1f, 0.08f, 1.0f};
/// The cyan glow the animation drives on every "Energy" surface.
inline const engine::Color EnergyBase{0.18f, 0.75f, 0.85f, 1.0f};
inline const engine::Color EnergyGlow{0.03f, 0.7f, 0.85f, 1.0f};

} // namespace velmora::palette
