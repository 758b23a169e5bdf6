#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace velmora {

/// Round markers of the proficiency tree drawn as one textured quad each: a soft-edged white disc made in code,
/// tinted when drawn. Hundreds of nodes a frame stay cheap where a rounded shape would cost a fan of vertices.
struct ProficiencyTreeDisc {
    /// The disc inscribed in `rect` in `color` (alpha included). Drawing pass only.
    static void Draw(const engine::Rect& rect, const engine::Color& color);
    /// A square of side 2 × `half` centred on `centre` with corners rounded by `corner`; a fully rounded one is a
    /// disc.
    static void Square(engine::Vector2 centre, float half, float corner, const engine::Color& color);
};

} // namespace velmora
