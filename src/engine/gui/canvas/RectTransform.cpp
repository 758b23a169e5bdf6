/*
 * Places a canvas node by walking up its ancestors: its size comes from the parent's rectangle
 * through the anchors, and its matrix to the screen is the product of the steps up to the node
 * carrying the Canvas, which ends the walk. Nothing is cached here, so a changed anchor or scale
 * shows in the next query, and each query pays for the walk again. Hit tests go the other way,
 * through the inverse of that matrix.
 */
#include "engine/gui/canvas/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/gui/canvas/Canvas.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::gui {

namespace {

Vector2 Transformed(const Matrix4x4& matrix, Vector2 point) {
    const Vector4 result = matrix * Vector4{point, 0.0f, 1.0f};
    return {result.x, result.y};
}

} // namespace

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* existing = object.GetComponent<RectTransform>()) {
        return *existing;
    }
    return object.AddComponent<RectTransform>();
}

void RectTransform::Stretch() {
    _anchorMin = Vector2{0.0f};
    _anchorMax = Vector2{1.0f};
    _anchoredPosition = Vector2{0.0f};
    _sizeDelta = Vector2{0.0f};
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

// The canvas node ends the walk even when its object has a parent. A parent object without a
// RectTransform gives null too, and the node is then sized against a zero-sized parent.
RectTransform* RectTransform::ParentRect() const {
    if (GetGameObject().GetComponent<Canvas>() != nullptr) {
        return nullptr;
    }
    GameObject* parent = GetGameObject().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::GetRect() const {
    Vector2 size;
    if (const Canvas* own = GetGameObject().GetComponent<Canvas>()) {
        size = own->Size();
        return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent != nullptr ? parent->GetRect().Size() : Vector2{0.0f};
    // Anchors 0.25 and 0.75 in a parent 200 wide with a size delta of 10 give 0.5 * 200 + 10 =
    // 110. Equal anchors cancel the parent's share and leave the size delta as the size.
    size = (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Matrix4x4 RectTransform::LocalToParentMatrix() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return Matrix4x4{1.0f};
    }
    const Rect parentRect = parent->GetRect();
    const Vector2 anchorLow = parentRect.Position() + _anchorMin * parentRect.Size();
    const Vector2 anchorHigh = parentRect.Position() + _anchorMax * parentRect.Size();
    // The pivot also picks the reference point within the anchors' span: anchors 0 and 1 in a
    // parent from -100 to 100 with pivot 0.25 give -100 + 200 * 0.25 = -50, before the offset is
    // added.
    const Vector2 pivotPosition = anchorLow + (anchorHigh - anchorLow) * _pivot + _anchoredPosition;
    return glm::scale(glm::translate(Matrix4x4{1.0f}, Vector3{pivotPosition, 0.0f}), Vector3{_localScale, 1.0f});
}

Matrix4x4 RectTransform::LocalToScreenMatrix() const {
    if (const Canvas* own = GetGameObject().GetComponent<Canvas>()) {
        const float scale = own->ScaleFactor();
        const Vector2 centre = Canvas::ScreenSize() * 0.5f;
        // The canvas rectangle is centred on its own origin, so that origin goes to the screen's
        // centre: 800 pixels wide at scale 2, local x 50 lands at 400 + 50 * 2 = 500.
        return glm::scale(glm::translate(Matrix4x4{1.0f}, Vector3{centre, 0.0f}), Vector3{scale, scale, 1.0f});
    }
    const RectTransform* parent = ParentRect();
    const Matrix4x4 parentToScreen = parent != nullptr ? parent->LocalToScreenMatrix() : Matrix4x4{1.0f};
    return parentToScreen * LocalToParentMatrix();
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 local) const {
    return Transformed(LocalToScreenMatrix(), local);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    const Matrix4x4 toScreen = LocalToScreenMatrix();
    // Determinant of the x and y part alone. A zero scale on either axis of the node or an
    // ancestor makes it 0, and `local` is then left unwritten.
    const float determinant = toScreen[0][0] * toScreen[1][1] - toScreen[0][1] * toScreen[1][0];
    if (std::abs(determinant) < 1e-12f) {
        return false;
    }
    const Vector4 point = Mat4::Inverse(toScreen) * Vector4{screen, 0.0f, 1.0f};
    local = {point.x, point.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screen, local)) {
        return false;
    }
    const Rect rect = GetRect();
    return local.x >= rect.XMin() && local.x <= rect.XMax() && local.y >= rect.YMin() && local.y <= rect.YMax();
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    // One walk up the hierarchy for all four corners: every graphic asks for them every frame.
    const Matrix4x4 toScreen = LocalToScreenMatrix();
    const Rect rect = GetRect();
    return {Transformed(toScreen, {rect.XMin(), rect.YMin()}), Transformed(toScreen, {rect.XMin(), rect.YMax()}),
            Transformed(toScreen, {rect.XMax(), rect.YMax()}), Transformed(toScreen, {rect.XMax(), rect.YMin()})};
}

float RectTransform::PixelsPerUnit() const {
    const Matrix4x4 toScreen = LocalToScreenMatrix();
    return Vec2::Distance(Transformed(toScreen, {0.0f, 0.0f}), Transformed(toScreen, {1.0f, 0.0f}));
}

} // namespace engine::gui
