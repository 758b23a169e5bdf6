#pragma once

// Engine-internal: the strip of quads that line and trail renderers draw along their points.

#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineTypes.h"

#include <span>

namespace engine {

class Mesh;

struct RibbonStyle {
    const AnimationCurve* width = nullptr;
    float widthMultiplier = 1.0f;
    const Gradient* color = nullptr;
    /// Extra vertices of the round cap at each open end (0: square ends).
    int capVertices = 0;
    bool loop = false;
    LineAlignment alignment = LineAlignment::View;
    /// The normal the strip lies across when aligned to its transform (the object's forward axis).
    Vector3 alignmentNormal{0.0f, 0.0f, 1.0f};
    LineTextureMode textureMode = LineTextureMode::Stretch;
};

/// Rebuilds `mesh` as a strip through world-space `points`, `along[i]` (0..1) choosing each point's width and
/// colour, facing `cameraPosition` (or the alignment normal). Fewer than two points leave the mesh empty.
void BuildRibbon(std::span<const Vector3> points, std::span<const float> along, const RibbonStyle& style,
                 const Vector3& cameraPosition, Mesh& mesh);

} // namespace engine
