#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::gui {

/// One vertex of interface geometry: position in screen pixels (origin top-left, y down), texture coordinates
/// (v = 1 at the top of a texture) and an 8-bit colour that multiplies the texture.
struct GuiVertex {
    Vector2 position{0.0f};
    Vector2 uv{0.0f};
    Color32 color;
};

/// A run of triangles drawn with one texture (null: vertex colour only; alpha-only textures tint the colour's
/// alpha) and clipped to one screen rectangle.
struct GuiDrawCommand {
    std::shared_ptr<Texture> texture;
    /// Screen pixels, origin top-left.
    Rect clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    /// Commands of greater depth are drawn first (behind).
    int depth = 0;
};

/// What a draw call meant, kept beside the geometry for back ends that record rather than draw.
enum class GuiDrawnKind : int { Rectangle = 0, Texture = 1, Text = 2, Mesh = 3 };

/// One stretch of drawn text with one look.
struct GuiTextRun {
    std::string text;
    Color color;
    float fontSize = 0.0f;
    bool bold = false;
    bool italic = false;
};

/// One drawn rectangle, texture, text or mesh.
struct GuiDrawnItem {
    GuiDrawnKind kind = GuiDrawnKind::Rectangle;
    /// Bounds on screen in pixels (origin top-left), before clipping.
    Rect rect;
    /// The rectangle the caller passed, in the GUI space it drew in.
    Rect guiRect;
    /// Screen clip rectangle in force.
    Rect clip;
    /// Texts: the area the text was placed in (the caller's rectangle less the style's padding), on screen.
    Rect area;
    std::shared_ptr<Texture> texture;
    /// Tint (rectangles, textures) or default text colour (texts).
    Color color;
    /// Texts: the shown text (markup removed), its runs in their final colours, the font and its size.
    std::string text;
    std::vector<GuiTextRun> runs;
    std::string font;
    float fontSize = 0.0f;
    int depth = 0;
};

/// The interface geometry of a frame, in painting order: vertices, indices, commands, and the list of what was
/// drawn. The immediate-mode GUI and the retained canvases fill it; a back end draws it.
class GuiDrawList {
public:
    /// Appends triangles; `indices` count from the first of `vertices`. Joins the previous command when texture,
    /// clip and depth agree.
    void AddTriangles(std::span<const GuiVertex> vertices, std::span<const std::uint32_t> indices,
                      std::shared_ptr<Texture> texture, const Rect& clip, int depth);
    void AddItem(GuiDrawnItem item);
    /// Appends another list's geometry and items after this one's.
    void Append(const GuiDrawList& other);
    /// Orders commands by depth, greatest first, keeping the painting order within a depth.
    void SortByDepth();
    void Clear();

    const std::vector<GuiVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    const std::vector<GuiDrawCommand>& Commands() const { return _commands; }
    const std::vector<GuiDrawnItem>& Items() const { return _items; }
    bool Empty() const { return _commands.empty(); }

private:
    std::vector<GuiVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<GuiDrawCommand> _commands;
    std::vector<GuiDrawnItem> _items;
};

} // namespace engine::gui
