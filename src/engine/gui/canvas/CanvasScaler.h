#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine::gui {

/// How a canvas scaled with the screen fits its reference resolution.
enum class ScreenMatchMode : int {
    /// Blends (in log space) between matching the width (0) and the height (1).
    MatchWidthOrHeight = 0,
    /// The whole reference area stays visible: the smaller ratio.
    Expand = 1,
    /// The reference area fills the screen: the larger ratio.
    Shrink = 2,
};

/// Sets the scale factor of the canvas on its object from the screen size: with a reference resolution, canvas
/// units follow the screen (e.g. matching height of 1600 x 900: one unit is screen height / 900 pixels); without
/// one (`ConstantPixelSize`), one unit is `ScaleFactor` pixels.
class CanvasScaler : public Component {
public:
    enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode UiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode mode) { _mode = mode; }
    Vector2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vector2 pixels) { _reference = pixels; }
    ScreenMatchMode MatchMode() const { return _match; }
    void SetMatchMode(ScreenMatchMode mode) { _match = mode; }
    /// 0 matches width, 1 height.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value) { _matchWidthOrHeight = value; }
    /// Pixels per unit in ConstantPixelSize mode.
    float ScaleFactor() const { return _constantScale; }
    void SetScaleFactor(float value) { _constantScale = value; }

    /// The canvas scale for a screen of `screen` pixels.
    float ScaleFor(Vector2 screen) const;

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _reference{800.0f, 600.0f};
    ScreenMatchMode _match = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0.0f;
    float _constantScale = 1.0f;
};

} // namespace engine::gui
