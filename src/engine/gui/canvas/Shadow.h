#pragma once

#include "engine/core/Component.h"
#include "engine/gui/canvas/Graphic.h"
#include "engine/math/Color.h"

namespace engine::gui {

/// A drop shadow under the graphic on the same object: its mesh drawn first again, moved by `EffectDistance`
/// (canvas units, y up) in `EffectColor` (its alpha times each vertex's).
class Shadow : public Component, public IMeshModifier {
public:
    const Color& EffectColor() const { return _color; }
    void SetEffectColor(const Color& color) { _color = color; }
    Vector2 EffectDistance() const { return _distance; }
    void SetEffectDistance(Vector2 distance) { _distance = distance; }

    void ModifyMesh(VertexHelper& mesh) override;

private:
    Color _color{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 _distance{1.0f, -1.0f};
};

} // namespace engine::gui
