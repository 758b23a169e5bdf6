#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

#include <limits>

namespace velmora::test {

/// A screen rectangle in pixels from the bottom left, as the camera projects; empty until something is added.
struct ScreenArea {
    float left = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    float bottom = std::numeric_limits<float>::infinity();
    float top = -std::numeric_limits<float>::infinity();

    /// Whether the pixel (`x`, `y`) lies within the area widened by `margin` pixels.
    bool Holds(int x, int y, float margin) const;
};

/// Where `camera` sees the box `box`: the screen rectangle round its eight corners.
ScreenArea AreaOf(const engine::Camera& camera, const engine::Bounds& box);

/// The coins' gold: red and green well above blue.
bool IsCoinGold(const engine::Color32& colour);

/// The pixels of `shot` (origin at the bottom left) inside `area` and the shot that `test` accepts.
int CountIn(const engine::Texture2D& shot, const ScreenArea& area, bool (*test)(const engine::Color32&));

/// The share (0 to 1) of the pixels of `shot` inside `area` and the shot that `test` accepts; 0 for none inside.
float ShareIn(const engine::Texture2D& shot, const ScreenArea& area, bool (*test)(const engine::Color32&));

} // namespace velmora::test
