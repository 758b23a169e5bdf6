#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

#include <functional>

namespace velmora::test {

/// The relative luminance of a colour (Rec. 709 weights), 0 to 1.
float Luminance(const engine::Color& colour);

/// Whether `a` and `b` differ by less than `tolerance` in each of red, green and blue.
bool Near(const engine::Color& a, const engine::Color& b, float tolerance);

/// The pixel of a screenshot at a point measured in pixels from the top left, as the interface lays out.
engine::Color TopDownPixel(const engine::Texture2D& shot, float x, float y);

/// The share (0 to 1) of the pixels of a screenshot in `area`, a rectangle measured in pixels from the top left,
/// that pass `test`; 0 for an empty area.
float Share(const engine::Texture2D& shot, const engine::Rect& area,
            const std::function<bool(const engine::Color&)>& test);

/// Glyphs inside `area` (pixels from the top left): pixels near `colour` make up a fair share of it, but not most.
void ExpectGlyphsNear(const engine::Texture2D& shot, const engine::Rect& area, const engine::Color& colour,
                      const char* what);

} // namespace velmora::test
