/*
 * Builds a graphic's mesh and keeps it until something changes. BuiltMesh checks the dirty flag
 * and the node's screen corners; when either calls for it, OnPopulateMesh fills a VertexHelper,
 * the object's mesh modifiers alter it, and the result is stored with the texture and text.
 * Setters only raise the flag, so several changes before a draw cost one rebuild.
 */
#include "engine/gui/canvas/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/gui/canvas/Canvas.h"
#include "engine/gui/canvas/RectTransform.h"
#include "engine/gui/canvas/VertexHelper.h"

#include <cmath>

namespace engine::gui {

void Graphic::Awake() {
    RectTransform::Of(GetGameObject());
}

void Graphic::SetColor(const Color& color) {
    if (color != _color) {
        _color = color;
        _dirty = true;
    }
}

RectTransform& Graphic::GetRectTransform() const {
    return RectTransform::Of(GetGameObject());
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

Rect Graphic::GetPixelAdjustedRect() const {
    const RectTransform& node = GetRectTransform();
    const Rect rect = node.GetRect();
    const Canvas* canvas = GetCanvas();
    if (canvas == nullptr || !canvas->PixelPerfect()) {
        return rect;
    }
    const Vector2 low = node.LocalToScreenPoint({rect.XMin(), rect.YMin()});
    const Vector2 high = node.LocalToScreenPoint({rect.XMax(), rect.YMax()});
    Vector2 snappedLow;
    Vector2 snappedHigh;
    // Each corner is rounded in screen space and carried back to local units: edges at 10.4 and
    // 50.7 pixels land on 10 and 51. If either conversion fails, the unsnapped rectangle is used.
    if (!node.ScreenPointToLocalPoint({std::round(low.x), std::round(low.y)}, snappedLow) ||
        !node.ScreenPointToLocalPoint({std::round(high.x), std::round(high.y)}, snappedHigh)) {
        return rect;
    }
    return Rect::MinMaxRect(snappedLow.x, snappedLow.y, snappedHigh.x, snappedHigh.y);
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    return GetRectTransform().ContainsScreenPoint(screenPoint);
}

const CanvasMesh& Graphic::BuiltMesh() {
    const std::array<Vector2, 4> corners = GetRectTransform().ScreenCorners();
    // Comparing corners catches moves as well as resizes, which matters because pixel snapping
    // depends on where the rectangle lies.
    if (_dirty || corners != _builtCorners) {
        VertexHelper mesh;
        OnPopulateMesh(mesh);
        for (IMeshModifier* modifier : GetGameObject().GetComponents<IMeshModifier>()) {
            modifier->ModifyMesh(mesh);
        }
        _mesh.vertices = mesh.Vertices();
        _mesh.indices = mesh.Indices();
        _mesh.texture = MainTexture();
        _mesh.text = RecordedText();
        _builtCorners = corners;
        _dirty = false;
    }
    return _mesh;
}

void Graphic::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
    const Rect rect = GetPixelAdjustedRect();
    const Color32 color = Color32::FromColor(_color);
    mesh.AddVert({rect.XMin(), rect.YMin(), 0.0f}, color, {0.0f, 0.0f});
    mesh.AddVert({rect.XMin(), rect.YMax(), 0.0f}, color, {0.0f, 1.0f});
    mesh.AddVert({rect.XMax(), rect.YMax(), 0.0f}, color, {1.0f, 1.0f});
    mesh.AddVert({rect.XMax(), rect.YMin(), 0.0f}, color, {1.0f, 0.0f});
    // Corners run bottom-left, top-left, top-right, bottom-right; the two triangles share the
    // diagonal from 0 to 2.
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(2, 3, 0);
}

} // namespace engine::gui
