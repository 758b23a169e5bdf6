#pragma once

// Engine-internal: turns the immediate-mode GUI's drawing into geometry of the current draw list, through the GUI
// matrix and the clip stack. Everything here paints only in the Repaint pass.

#include "engine/gui/GuiDrawList.h"
#include "engine/gui/RectOffset.h"
#include "engine/gui/TextAnchor.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <memory>
#include <optional>

namespace engine {
class Texture;
}

namespace engine::gui {

class Font;
struct TextLayout;

namespace GuiPainter {

/// True in a Repaint pass that has a draw list.
bool IsPainting();

/// The whole texture: texture coordinates (0, 0, 1, 1).
inline constexpr Rect FullTexture{0.0f, 0.0f, 1.0f, 1.0f};

/// Paints `guiRect` with `texture` (null: plain colour) tinted by `tint`; `uv` is the part of the texture shown
/// (v up); `radius` rounds the corners (GUI units).
void Quad(const Rect& guiRect, const Color& tint, const std::shared_ptr<Texture>& texture, const Rect& uv, float radius,
          GuiDrawnKind kind);

/// Paints `texture` over `guiRect` nine-slice: the `border` texels keep their size (shrunk when the rectangle is
/// smaller than the borders), the edges and the middle stretch.
void NineSlice(const Rect& guiRect, const std::shared_ptr<Texture>& texture, const RectOffset& border,
               const Color& tint);

/// Paints a laid-out text inside `area`, placed by `alignment`, glyphs without a colour of their own in
/// `textColor`, all multiplied by `tint`. With `clip` the glyphs are cut at `area`. `itemRect` is what the drawn
/// item reports as the caller's rectangle.
void Text(const TextLayout& layout, Font& font, const Rect& area, TextAnchor alignment, const Color& textColor,
          const Color& tint, bool clip, const Rect& itemRect);

/// The top-left corner of `layout`'s block inside `area` for `alignment`, in GUI units.
Vector2 TextOrigin(const TextLayout& layout, const Rect& area, TextAnchor alignment);

} // namespace GuiPainter
} // namespace engine::gui
