#pragma once

#include "engine/math/Rect.h"

#include <optional>

namespace engine::gui {

class RectTransform;

/// The part of the screen free of notches and rounded corners, in pixels (origin bottom-left). Desktop screens
/// have none, so it is the whole screen unless a phone layer or a test sets it.
class SafeArea {
public:
    static Rect Current();
    /// Sets the area (none: the whole screen again).
    static void SetOverride(std::optional<Rect> area);
    /// Anchors `node` (a child of its canvas's node) over the safe area: anchors from the area's corners as
    /// fractions of the screen, no offsets.
    static void Fit(RectTransform& node);
};

} // namespace engine::gui
