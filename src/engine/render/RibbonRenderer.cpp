#include "engine/render/RibbonRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RibbonMesh.h"

namespace engine {

RibbonRenderer::RibbonRenderer() : _width(AnimationCurve::Constant(1.0f)) {}

void RibbonRenderer::SetWidths(float startWidth, float endWidth) {
    _width = AnimationCurve::Linear(0.0f, startWidth, 1.0f, endWidth);
}

RibbonStyle RibbonRenderer::Style() const {
    RibbonStyle style;
    style.width = &_width;
    style.widthMultiplier = _widthMultiplier;
    style.color = &_color;
    style.capVertices = _capVertices;
    style.alignment = _alignment;
    style.alignmentNormal = GetTransform().Forward();
    return style;
}

} // namespace engine
