#include "engine/gui/GuiPainter.h"

#include "engine/gui/Event.h"
#include "engine/gui/GuiState.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/text/GlyphAtlas.h"
#include "engine/gui/text/TextLayout.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine::gui::GuiPainter {
namespace {

Color32 ToVertexColor(const Color& color) {
    return Color32::FromColor(color);
}

// Screen pixels per GUI unit of the current matrix (its uniform part).
float PixelScale() {
    const Matrix4x4& m = GuiState::Get().matrix;
    const float determinant = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return std::sqrt(std::abs(determinant));
}

void Submit(std::span<const GuiVertex> vertices, std::span<const std::uint32_t> indices,
            const std::shared_ptr<Texture>& texture, const Rect& clip) {
    GuiState& state = GuiState::Get();
    state.target->AddTriangles(vertices, indices, texture, clip, state.depth);
}

GuiDrawnItem BaseItem(GuiDrawnKind kind, const Rect& guiRect, const Color& color) {
    const GuiState& state = GuiState::Get();
    GuiDrawnItem item;
    item.kind = kind;
    item.rect = state.ToScreenRect(guiRect);
    item.guiRect = guiRect;
    item.clip = state.Clip().screenClip;
    item.color = color;
    item.depth = state.depth;
    return item;
}

GuiVertex MakeVertex(Vector2 guiPoint, const Rect& guiRect, const Rect& uv, Color32 color) {
    const float u = guiRect.width != 0.0f ? (guiPoint.x - guiRect.x) / guiRect.width : 0.0f;
    const float v = guiRect.height != 0.0f ? (guiPoint.y - guiRect.y) / guiRect.height : 0.0f;
    return GuiVertex{GuiState::Get().ToScreen(guiPoint), {uv.x + u * uv.width, uv.y + (1.0f - v) * uv.height}, color};
}

void RoundedGeometry(const Rect& guiRect, float radius, const Rect& uv, Color32 color, std::vector<GuiVertex>& vertices,
                     std::vector<std::uint32_t>& indices) {
    radius = std::min(radius, std::min(guiRect.width, guiRect.height) * 0.5f);
    const int segments = std::clamp(static_cast<int>(std::ceil(radius * PixelScale() / 2.0f)), 2, 16);
    vertices.push_back(MakeVertex(guiRect.Center(), guiRect, uv, color));
    // Corner centres clockwise from the top-left (y down), each swept through a quarter turn.
    const std::array<Vector2, 4> centres{Vector2{guiRect.XMin() + radius, guiRect.YMin() + radius},
                                         Vector2{guiRect.XMax() - radius, guiRect.YMin() + radius},
                                         Vector2{guiRect.XMax() - radius, guiRect.YMax() - radius},
                                         Vector2{guiRect.XMin() + radius, guiRect.YMax() - radius}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = std::numbers::pi_v<float> * (1.0f + 0.5f * static_cast<float>(corner));
        for (int step = 0; step <= segments; ++step) {
            const float angle = start + 0.5f * std::numbers::pi_v<float> * static_cast<float>(step) / segments;
            const Vector2 point = centres[corner] + radius * Vector2{std::cos(angle), std::sin(angle)};
            vertices.push_back(MakeVertex(point, guiRect, uv, color));
        }
    }
    const auto perimeter = static_cast<std::uint32_t>(vertices.size() - 1);
    for (std::uint32_t i = 0; i < perimeter; ++i) {
        indices.insert(indices.end(), {0u, 1u + i, 1u + (i + 1) % perimeter});
    }
}

// The atlas cell of each of `layout`'s glyphs at `scale` screen pixels per unit, rasterising glyphs met for the
// first time. Kept in the layout while the atlas keeps its revision; a pass that could not rasterise every glyph
// (a full atlas) keeps nothing, so the glyphs are tried again once the atlas was cleared.
const std::vector<const AtlasGlyph*>& GlyphCells(const TextLayout& layout, GlyphAtlas& atlas, float scale) {
    LaidTextDrawing& kept = layout.drawing;
    if (kept.atlasRevision == atlas.Revision() && kept.pixelScale == scale) {
        return kept.cells;
    }
    kept.cells.clear();
    kept.cells.reserve(layout.glyphs.size());
    bool complete = true;
    for (const LaidGlyph& glyph : layout.glyphs) {
        const AtlasGlyph* cell = nullptr;
        const int pixelSize64 = static_cast<int>(std::lround(glyph.size * scale * 64.0f));
        if (pixelSize64 >= 64) {
            cell = atlas.Glyph(*glyph.face, glyph.glyph, pixelSize64, glyph.bold, glyph.italic);
            complete = complete && cell != nullptr;
            if (cell != nullptr && cell->width == 0) {
                cell = nullptr;
            }
        }
        kept.cells.push_back(cell);
    }
    kept.atlasRevision = complete ? atlas.Revision() : 0;
    kept.pixelScale = scale;
    return kept.cells;
}

// Builds the quads of `layout`'s glyphs into its kept drawing for `placement`, in the current GUI state (which
// the placement describes).
void BuildGlyphQuads(const TextLayout& layout, const std::vector<const AtlasGlyph*>& cells,
                     const TextPlacement& placement) {
    const GuiState& state = GuiState::Get();
    LaidTextDrawing& kept = layout.drawing;
    kept.placement = placement;
    kept.vertices.clear();
    kept.indices.clear();
    const Rect& area = placement.area;
    const float alignX = AnchorFraction(placement.alignment).x;
    const Vector2 origin = TextOrigin(layout, area, placement.alignment);
    const float width = static_cast<float>(placement.atlasWidth);
    const float height = static_cast<float>(placement.atlasHeight);
    const Color32 plainColor = ToVertexColor(placement.textColor * placement.tint);
    for (const LaidLine& line : layout.lines) {
        const float lineX = area.x + (area.width - line.width) * alignX;
        for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const AtlasGlyph* cell = cells[static_cast<std::size_t>(i)];
            if (cell == nullptr) {
                continue;
            }
            const LaidGlyph& glyph = layout.glyphs[static_cast<std::size_t>(i)];
            // Pens snap to whole pixels so glyphs stay crisp.
            const Vector2 pen = state.ToScreen({lineX + glyph.x, origin.y + glyph.baseline});
            const Vector2 corner{std::round(pen.x) + static_cast<float>(cell->left),
                                 std::round(pen.y) - static_cast<float>(cell->top)};
            const Color32 color = glyph.color ? ToVertexColor(*glyph.color * placement.tint) : plainColor;
            const float u0 = static_cast<float>(cell->x) / width;
            const float u1 = static_cast<float>(cell->x + cell->width) / width;
            const float vTop = 1.0f - static_cast<float>(cell->y) / height;
            const float vBottom = 1.0f - static_cast<float>(cell->y + cell->height) / height;
            const Vector2 size{static_cast<float>(cell->width), static_cast<float>(cell->height)};
            const auto base = static_cast<std::uint32_t>(kept.vertices.size());
            kept.vertices.push_back({corner, {u0, vTop}, color});
            kept.vertices.push_back({corner + Vector2{size.x, 0.0f}, {u1, vTop}, color});
            kept.vertices.push_back({corner + size, {u1, vBottom}, color});
            kept.vertices.push_back({corner + Vector2{0.0f, size.y}, {u0, vBottom}, color});
            kept.indices.insert(kept.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    kept.screenBounds = state.ToScreenRect(Rect{origin.x, origin.y, layout.width, layout.height});
}
} // namespace

bool IsPainting() {
    const Event* current = Event::Current();
    return current != nullptr && current->Type() == EventType::Repaint && GuiState::Get().target != nullptr;
}

void Quad(const Rect& guiRect, const Color& tint, const std::shared_ptr<Texture>& texture, const Rect& uv, float radius,
          GuiDrawnKind kind) {
    if (!IsPainting() || guiRect.width <= 0.0f || guiRect.height <= 0.0f) {
        return;
    }
    const Color32 color = ToVertexColor(tint);
    std::vector<GuiVertex> vertices;
    std::vector<std::uint32_t> indices;
    if (radius > 0.0f) {
        RoundedGeometry(guiRect, radius, uv, color, vertices, indices);
    } else {
        for (Vector2 corner : {Vector2{guiRect.XMin(), guiRect.YMin()}, Vector2{guiRect.XMax(), guiRect.YMin()},
                               Vector2{guiRect.XMax(), guiRect.YMax()}, Vector2{guiRect.XMin(), guiRect.YMax()}}) {
            vertices.push_back(MakeVertex(corner, guiRect, uv, color));
        }
        indices = {0, 1, 2, 0, 2, 3};
    }
    Submit(vertices, indices, texture, GuiState::Get().Clip().screenClip);
    GuiDrawnItem item = BaseItem(kind, guiRect, tint);
    item.texture = texture;
    GuiState::Get().target->AddItem(std::move(item));
}

void NineSlice(const Rect& guiRect, const std::shared_ptr<Texture>& texture, const RectOffset& border,
               const Color& tint) {
    if (!IsPainting() || texture == nullptr || guiRect.width <= 0.0f || guiRect.height <= 0.0f) {
        return;
    }
    const float textureWidth = static_cast<float>(texture->Width());
    const float textureHeight = static_cast<float>(texture->Height());
    float left = static_cast<float>(border.left);
    float right = static_cast<float>(border.right);
    float top = static_cast<float>(border.top);
    float bottom = static_cast<float>(border.bottom);
    // A rectangle narrower or lower than its borders shrinks them in proportion.
    if (left + right > guiRect.width && left + right > 0.0f) {
        const float shrink = guiRect.width / (left + right);
        left *= shrink;
        right *= shrink;
    }
    if (top + bottom > guiRect.height && top + bottom > 0.0f) {
        const float shrink = guiRect.height / (top + bottom);
        top *= shrink;
        bottom *= shrink;
    }
    const std::array<float, 4> xs{guiRect.XMin(), guiRect.XMin() + left, guiRect.XMax() - right, guiRect.XMax()};
    const std::array<float, 4> ys{guiRect.YMin(), guiRect.YMin() + top, guiRect.YMax() - bottom, guiRect.YMax()};
    const std::array<float, 4> us{0.0f, static_cast<float>(border.left) / textureWidth,
                                  1.0f - static_cast<float>(border.right) / textureWidth, 1.0f};
    // Texture coordinates run upwards: the top row of slices samples near v = 1.
    const std::array<float, 4> vs{1.0f, 1.0f - static_cast<float>(border.top) / textureHeight,
                                  static_cast<float>(border.bottom) / textureHeight, 0.0f};
    const Color32 color = ToVertexColor(tint);
    const GuiState& state = GuiState::Get();
    std::vector<GuiVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            const auto base = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back({state.ToScreen({xs[column], ys[row]}), {us[column], vs[row]}, color});
            vertices.push_back({state.ToScreen({xs[column + 1], ys[row]}), {us[column + 1], vs[row]}, color});
            vertices.push_back({state.ToScreen({xs[column + 1], ys[row + 1]}), {us[column + 1], vs[row + 1]}, color});
            vertices.push_back({state.ToScreen({xs[column], ys[row + 1]}), {us[column], vs[row + 1]}, color});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    Submit(vertices, indices, texture, state.Clip().screenClip);
    GuiDrawnItem item = BaseItem(GuiDrawnKind::Texture, guiRect, tint);
    item.texture = texture;
    GuiState::Get().target->AddItem(std::move(item));
}

Vector2 TextOrigin(const TextLayout& layout, const Rect& area, TextAnchor alignment) {
    const Vector2 fraction = AnchorFraction(alignment);
    return {area.x + (area.width - layout.width) * fraction.x, area.y + (area.height - layout.height) * fraction.y};
}

void Text(const TextLayout& layout, Font& font, const Rect& area, TextAnchor alignment, const Color& textColor,
          const Color& tint, bool clip, const Rect& itemRect) {
    if (!IsPainting() || layout.shownText.empty()) {
        return;
    }
    GuiState& state = GuiState::Get();
    const Rect clipRect = clip ? Intersect(state.Clip().screenClip, state.ToScreenRect(area)) : state.Clip().screenClip;
    GlyphAtlas& atlas = font.Atlas();
    const std::vector<const AtlasGlyph*>& cells = GlyphCells(layout, atlas, PixelScale());
    LaidTextDrawing& kept = layout.drawing;
    // Every glyph is in by now, so the atlas's texture and size hold for all of them.
    const TextPlacement placement{.matrix = state.matrix,
                                  .offset = state.Clip().offset,
                                  .area = area,
                                  .alignment = alignment,
                                  .textColor = textColor,
                                  .tint = tint,
                                  .atlasRevision = kept.atlasRevision,
                                  .atlasWidth = atlas.Width(),
                                  .atlasHeight = atlas.Height()};
    if (kept.placement != placement || placement.atlasRevision == 0) {
        BuildGlyphQuads(layout, cells, placement);
    }
    const std::shared_ptr<Texture2D> texture = atlas.Texture();
    Submit(kept.vertices, kept.indices, texture, clipRect);

    GuiDrawnItem item;
    item.kind = GuiDrawnKind::Text;
    item.rect = kept.screenBounds;
    item.guiRect = itemRect;
    item.clip = clipRect;
    item.area = state.ToScreenRect(area);
    item.color = textColor * tint;
    item.depth = state.depth;
    item.texture = texture;
    item.text = layout.shownText;
    item.font = font.Name();
    item.runs.reserve(layout.runs.size());
    for (const LaidRun& run : layout.runs) {
        item.runs.push_back(GuiTextRun{run.text, run.color.value_or(textColor) * tint, run.size, run.bold, run.italic});
        item.fontSize = std::max(item.fontSize, run.size);
    }
    state.target->AddItem(std::move(item));
}

} // namespace engine::gui::GuiPainter
