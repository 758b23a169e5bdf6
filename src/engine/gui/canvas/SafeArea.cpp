/*
 * Keeps one process-wide optional rectangle and turns it, or the whole screen when none is set,
 * into anchors for a node.
 */
#include "engine/gui/canvas/SafeArea.h"

#include "engine/gui/canvas/Canvas.h"
#include "engine/gui/canvas/RectTransform.h"

#include <algorithm>

namespace engine::gui {
namespace {

std::optional<Rect>& Override() {
    static std::optional<Rect> area;
    return area;
}

} // namespace

Rect SafeArea::Current() {
    const Vector2 screen = Canvas::ScreenSize();
    return Override().value_or(Rect{0.0f, 0.0f, screen.x, screen.y});
}

void SafeArea::SetOverride(std::optional<Rect> area) {
    Override() = area;
}

void SafeArea::Fit(RectTransform& node) {
    // At least one pixel per axis, so a zero-sized screen does not divide by zero below.
    const Vector2 screen = glm::max(Canvas::ScreenSize(), Vector2{1.0f});
    const Rect area = Current();
    // The fractions are computed once, so Fit has to run again after the area changes. A bottom
    // edge at 100 of 2000 pixels gives 0.05.
    node.SetAnchorMin({area.XMin() / screen.x, area.YMin() / screen.y});
    node.SetAnchorMax({area.XMax() / screen.x, area.YMax() / screen.y});
    node.SetAnchoredPosition(Vector2{0.0f});
    node.SetSizeDelta(Vector2{0.0f});
}

} // namespace engine::gui
