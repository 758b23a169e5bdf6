#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace velmora {

class GranularPileModel;

/// The layers of the granular pile whose coins can lie inside a box of the world, so that a search over the pile's
/// poses looks only at the columns under the box instead of placing every pose of the pile in the world. The
/// selection is generous, never short: every pose whose world centre lies in the box belongs to a listed layer,
/// while listed layers may also hold poses outside it. Owned by its user; reused from search to search.
class PileLayerWindow {
public:
    /// Lists the layers of `model`, in ascending order, that can hold a pose whose world centre lies in the box from
    /// `low` to `high` (world metres) once placed by the pile's local-to-world matrix, of which `worldToLocal` is the
    /// inverse. Lists nothing for an empty box (`low` above `high` on some axis by more than two centimetres), every
    /// layer when the box does not map to a finite box of the pile's frame.
    void Select(const GranularPileModel& model, const engine::Matrix4x4& worldToLocal, const engine::Vector3& low,
                const engine::Vector3& high);

    /// The layers of the last `Select`, ascending.
    std::span<const int> Layers() const { return _layers; }

private:
    void SelectAll(const GranularPileModel& model);

    std::vector<int> _layers;
};

} // namespace velmora
