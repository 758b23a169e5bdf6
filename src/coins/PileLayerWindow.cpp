#include "coins/PileLayerWindow.h"

#include "coins/GranularFlowSystem.h"
#include "coins/GranularPileModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace velmora {

namespace {

// Widening of the world box, metres: far more than the rounding of a coin's placement in the world, so a coin whose
// placed centre lands just inside the box is never left out.
constexpr float WorldSlack = 0.01f;
// Rows and columns added on each side of those the box covers, for the rounding of the grid coordinates.
constexpr float GridSlack = 1.0f;

// A grid coordinate clamped to -1 .. size before it becomes an integer, so far-away boxes stay representable.
int GridIndex(float coordinate, int size) {
    return static_cast<int>(std::clamp(coordinate, -1.0f, static_cast<float>(size)));
}

} // namespace

void PileLayerWindow::Select(const GranularPileModel& model, const engine::Matrix4x4& worldToLocal,
                             const engine::Vector3& low, const engine::Vector3& high) {
    _layers.clear();
    const engine::Vector3 from = low - engine::Vector3(WorldSlack);
    const engine::Vector3 to = high + engine::Vector3(WorldSlack);
    if (from.x > to.x || from.y > to.y || from.z > to.z) {
        return;
    }
    // The pile's frame may turn and scale the box: its eight corners bound the box's image there.
    engine::Vector3 localLow{std::numeric_limits<float>::infinity()};
    engine::Vector3 localHigh{-std::numeric_limits<float>::infinity()};
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 world{(corner & 1) != 0 ? to.x : from.x, (corner & 2) != 0 ? to.y : from.y,
                                    (corner & 4) != 0 ? to.z : from.z};
        const engine::Vector3 local = engine::Mat4::MultiplyPoint(worldToLocal, world);
        if (!std::isfinite(local.x) || !std::isfinite(local.z)) {
            SelectAll(model);
            return;
        }
        localLow = glm::min(localLow, local);
        localHigh = glm::max(localHigh, local);
    }
    const int size = model.Size();
    const float pitch = model.Pitch();
    const float rowPitch = model.RowPitch();
    const float jitter = GranularFlowSystem::RestJitter;
    // Row z has its centre at (z + 0.5) * rowPitch - rowPitch * size / 2, column x of a row at
    // (x + 0.5 + shift) * pitch - (size + 0.5) * pitch / 2 with a shift of 0 or 0.5; a pose lies within the jitter
    // of its column's centre.
    const float rowOrigin = rowPitch * static_cast<float>(size) * 0.5f;
    const float columnOrigin = (static_cast<float>(size) + 0.5f) * pitch * 0.5f;
    const int firstRow =
        std::max(0, GridIndex(std::floor((localLow.z - jitter + rowOrigin) / rowPitch - 0.5f) - GridSlack, size));
    const int lastRow = std::min(
        size - 1, GridIndex(std::ceil((localHigh.z + jitter + rowOrigin) / rowPitch - 0.5f) + GridSlack, size));
    const int firstColumn =
        std::max(0, GridIndex(std::floor((localLow.x - jitter + columnOrigin) / pitch - 1.0f) - GridSlack, size));
    const int lastColumn = std::min(
        size - 1, GridIndex(std::ceil((localHigh.x + jitter + columnOrigin) / pitch - 0.5f) + GridSlack, size));
    for (int z = firstRow; z <= lastRow; ++z) {
        for (int x = firstColumn; x <= lastColumn; ++x) {
            const int column = x + z * size;
            for (int layer = model.LayerStart(column); layer < model.LayerEnd(column); ++layer) {
                _layers.push_back(layer);
            }
        }
    }
}

void PileLayerWindow::SelectAll(const GranularPileModel& model) {
    _layers.resize(static_cast<std::size_t>(model.LayerCount()));
    std::iota(_layers.begin(), _layers.end(), 0);
}

} // namespace velmora
