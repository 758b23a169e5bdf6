#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/canvas/UIVertex.h"

namespace engine {
class Texture;
}

namespace engine::gui {

class Canvas;
class RectTransform;
class VertexHelper;

/// A graphic's built mesh as the canvas draws it.
struct CanvasMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::shared_ptr<Texture> texture;
    /// Texts: the shown text, for recording.
    std::string text;
};

/// Changes a graphic's mesh after it was filled (shadows and similar effects on the same object).
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& mesh) = 0;
};

/// Something drawn on a retained canvas: fills a mesh in its node's local units (`OnPopulateMesh`) when it is
/// marked for redrawing, when its colour changes or when its node's rectangle moves or resizes on screen; the
/// mesh is kept between frames. Needs a RectTransform on its object (one is added when missing).
class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    /// Sets the colour and marks the mesh for rebuilding when it changed.
    void SetColor(const Color& color);
    /// Whether pointers hit it (a fully transparent graphic still does).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    /// Rebuilds the mesh before the next draw.
    void SetVerticesDirty() { _dirty = true; }
    bool IsDirty() const { return _dirty; }

    RectTransform& GetRectTransform() const;
    Canvas* GetCanvas() const;
    /// The node's rectangle, snapped to whole screen pixels when its canvas is pixel-perfect.
    Rect GetPixelAdjustedRect() const;
    /// The texture the mesh samples (none: vertex colours only).
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
    /// Whether a screen point (pixels, origin bottom-left) hits it: by default, inside its rectangle.
    virtual bool Raycast(Vector2 screenPoint) const;

    /// Engine: the mesh, rebuilt first when needed.
    const CanvasMesh& BuiltMesh();

    void Awake() override;
    void OnEnable() override { _dirty = true; }

protected:
    /// Fills `mesh` (cleared) in the node's local units. By default, one quad over the rectangle in the colour.
    virtual void OnPopulateMesh(VertexHelper& mesh);
    /// Engine: what the recorded draw reports as its text.
    virtual std::string RecordedText() const { return {}; }

private:
    Color _color = Color::White;
    bool _raycastTarget = true;
    bool _dirty = true;
    std::array<Vector2, 4> _builtCorners{};
    CanvasMesh _mesh;
};

} // namespace engine::gui
