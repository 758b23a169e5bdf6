#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine::gui {

/// What `RasterPainter` fills a shape with: one colour, or a linear or radial gradient between two colours, in
/// pixels of the image (origin top-left, y down). Colours are straight (not premultiplied) alpha.
class RasterPaint {
public:
    /// One colour everywhere.
    RasterPaint(const Color& color) : _from(color), _to(color) {}

    /// `fromColor` at `from`, `toColor` at `to`, blended along the line between them and held beyond its ends.
    static RasterPaint Linear(Vector2 from, const Color& fromColor, Vector2 to, const Color& toColor);
    /// `inner` at `centre`, `outer` from `radius` pixels away on.
    static RasterPaint Radial(Vector2 centre, float radius, const Color& inner, const Color& outer);

    /// The colour at `point`.
    Color At(Vector2 point) const;

private:
    enum class Kind { Solid, Linear, Radial };

    Kind _kind = Kind::Solid;
    Color _from;
    Color _to;
    Vector2 _start{0.0f, 0.0f};
    Vector2 _end{0.0f, 0.0f};
    float _radius = 0.0f;
};

} // namespace engine::gui
