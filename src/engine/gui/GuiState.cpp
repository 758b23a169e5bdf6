#include "engine/gui/GuiState.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace engine::gui {

Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.XMin(), b.XMin());
    const float top = std::max(a.YMin(), b.YMin());
    const float right = std::min(a.XMax(), b.XMax());
    const float bottom = std::min(a.YMax(), b.YMax());
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

GuiState& GuiState::Get() {
    static GuiState state;
    return state;
}

void GuiState::BeginPass(Vector2 size, GuiDrawList* drawTarget) {
    screenSize = size;
    target = drawTarget;
    clips.clear();
    clips.push_back(ClipLevel{Rect{0.0f, 0.0f, size.x, size.y}, Vector2{0.0f}, ClipKind::Screen});
    scrollViews.clear();
    lastControlId = 0;
    nextControlName.clear();
    previousControlNames = std::move(controlNames);
    controlNames.clear();
    // Every pass starts from the same tints, matrix and depth, whatever the previous one left.
    SetMatrix(Matrix4x4{1.0f});
    color = Color::White;
    contentColor = Color::White;
    backgroundColor = Color::White;
    enabled = true;
    changed = false;
    depth = 0;
}

void GuiState::EndPass() {
    if (clips.size() != 1 || !scrollViews.empty()) {
        Log::Error("A GUI pass ended with groups, clips or scroll views still open; they are closed");
    }
    clips.resize(1);
    scrollViews.clear();
    target = nullptr;
}

void GuiState::Reset() {
    *this = GuiState{};
}

void GuiState::SetMatrix(const Matrix4x4& value) {
    matrix = value;
    inverseMatrix = Mat4::Inverse(value);
}

Vector2 GuiState::ToScreen(Vector2 guiPoint) const {
    const Vector2 level = guiPoint + (clips.empty() ? Vector2{0.0f} : clips.back().offset);
    const Vector3 screen = Mat4::MultiplyPoint(matrix, Vector3{level, 0.0f});
    return {screen.x, screen.y};
}

Vector2 GuiState::ToGui(Vector2 screenPoint) const {
    const Vector3 level = Mat4::MultiplyPoint(inverseMatrix, Vector3{screenPoint, 0.0f});
    return Vector2{level.x, level.y} - (clips.empty() ? Vector2{0.0f} : clips.back().offset);
}

Rect GuiState::ToScreenRect(const Rect& guiRect) const {
    const Vector2 corners[4] = {ToScreen({guiRect.XMin(), guiRect.YMin()}), ToScreen({guiRect.XMax(), guiRect.YMin()}),
                                ToScreen({guiRect.XMin(), guiRect.YMax()}), ToScreen({guiRect.XMax(), guiRect.YMax()})};
    Vector2 low = corners[0];
    Vector2 high = corners[0];
    for (const Vector2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

void GuiState::PushClip(const Rect& guiRect, Vector2 scrollOffset, ClipKind kind) {
    const ClipLevel& parent = clips.back();
    const Rect visible = Intersect(parent.screenClip, ToScreenRect(guiRect));
    clips.push_back(ClipLevel{visible, parent.offset + guiRect.Position() + scrollOffset, kind});
}

void GuiState::PopClip(ClipKind kind, const char* misuse) {
    if (clips.size() <= 1 || clips.back().kind != kind) {
        throw std::logic_error(misuse);
    }
    clips.pop_back();
}

} // namespace engine::gui
