#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rect.h"

#include <array>

namespace engine {
class GameObject;
}

namespace engine::gui {

class Canvas;

/// The placement of a node of a retained canvas inside its parent's rectangle, in canvas units with y up:
/// anchors (fractions of the parent's size; equal anchors pin a point, different ones stretch with the parent),
/// the offset of the pivot from the anchors' reference point, the size beyond the anchors' span, the pivot (a
/// fraction of its own size) and a scale about the pivot. Children are drawn and hit in sibling order: later
/// siblings above and first. The node carrying the Canvas itself covers the whole canvas.
class RectTransform : public Component {
public:
    /// The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 LocalScale() const { return _localScale; }
    void SetAnchorMin(Vector2 value) { _anchorMin = value; }
    void SetAnchorMax(Vector2 value) { _anchorMax = value; }
    /// Both anchors at one point.
    void SetAnchors(Vector2 value) { _anchorMin = _anchorMax = value; }
    void SetAnchoredPosition(Vector2 value) { _anchoredPosition = value; }
    void SetSizeDelta(Vector2 value) { _sizeDelta = value; }
    void SetPivot(Vector2 value) { _pivot = value; }
    void SetLocalScale(Vector2 value) { _localScale = value; }
    /// Anchors (0, 0)..(1, 1) with no offsets: covers the parent.
    void Stretch();

    /// The node's rectangle in its own units, relative to its pivot (y up: `y` is the bottom edge).
    Rect GetRect() const;
    /// The canvas this node belongs to (its own or the nearest ancestor's), or null.
    Canvas* GetCanvas() const;
    /// The parent node's RectTransform, or null for the canvas node.
    RectTransform* ParentRect() const;

    /// From the node's local units to screen pixels (origin bottom-left).
    Matrix4x4 LocalToScreenMatrix() const;
    Vector2 LocalToScreenPoint(Vector2 local) const;
    /// The local point under a screen point; false when the node's transform cannot be inverted.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    /// True when the screen point lies inside the node's rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;
    /// The rectangle's corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> ScreenCorners() const;
    /// Screen pixels per local unit along x.
    float PixelsPerUnit() const;

private:
    /// From local units to the parent's local units.
    Matrix4x4 LocalToParentMatrix() const;

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _anchoredPosition{0.0f};
    Vector2 _sizeDelta{100.0f};
    Vector2 _pivot{0.5f};
    Vector2 _localScale{1.0f};
};

} // namespace engine::gui
