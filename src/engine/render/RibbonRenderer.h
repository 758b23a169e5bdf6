#pragma once

#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineTypes.h"
#include "engine/render/Renderer.h"

#include <utility>

namespace engine {

struct RibbonStyle;

/// Base of the renderers that draw a camera-facing strip through points (lines and trails): the width curve and
/// colour gradient along the strip (0..1; each renderer says which end is 0), the round caps and the alignment.
class RibbonRenderer : public Renderer {
public:
    /// Width in metres along the strip, times the multiplier.
    const AnimationCurve& WidthCurve() const { return _width; }
    void SetWidthCurve(AnimationCurve curve) { _width = std::move(curve); }
    float WidthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float multiplier) { _widthMultiplier = multiplier; }
    /// Sets a straight width curve from the start width to the end width (metres).
    void SetWidths(float startWidth, float endWidth);
    float StartWidth() const { return _width.Evaluate(0.0f); }
    float EndWidth() const { return _width.Evaluate(1.0f); }

    const Gradient& ColorGradient() const { return _color; }
    void SetColorGradient(Gradient gradient) { _color = std::move(gradient); }
    /// Sets a gradient from the start colour to the end colour.
    void SetColors(const Color& start, const Color& end) { _color = Gradient::Between(start, end); }

    /// Extra vertices rounding each end (0: square ends).
    int NumCapVertices() const { return _capVertices; }
    void SetNumCapVertices(int count) { _capVertices = count < 0 ? 0 : count; }
    LineAlignment Alignment() const { return _alignment; }
    void SetAlignment(LineAlignment alignment) { _alignment = alignment; }

protected:
    /// Starts with a constant width of 1 m and a white gradient.
    RibbonRenderer();

    /// The strip's look for `BuildRibbon`: width, colour, caps and alignment (to the object's forward axis).
    RibbonStyle Style() const;

private:
    AnimationCurve _width;
    float _widthMultiplier = 1.0f;
    Gradient _color;
    int _capVertices = 0;
    LineAlignment _alignment = LineAlignment::View;
};

} // namespace engine
