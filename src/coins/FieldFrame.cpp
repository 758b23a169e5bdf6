/*
 * Copies a transform's matrices, rotation and scale into one value, so later moves of the
 * transform leave the frame unchanged.
 */
#include "coins/FieldFrame.h"

#include "engine/core/Transform.h"

namespace velmora {

FieldFrame FieldFrame::Of(const engine::Transform& transform) {
    return FieldFrame{.LocalToWorld = transform.LocalToWorldMatrix(),
                      .WorldToLocal = transform.WorldToLocalMatrix(),
                      .Rotation = transform.Rotation(),
                      .LossyScale = transform.LossyScale()};
}

} // namespace velmora
