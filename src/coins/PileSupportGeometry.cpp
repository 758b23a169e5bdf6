/*
 * Checks a layered description of the pile's columns and then stores it, so a layout that breaks a
 * rule throws before any of it is kept. The constructor copies the caller's three arrays, which
 * need not outlive the call. The one-layer factory builds its arrays and goes through the same
 * constructor, so its supports meet the same checks: a negative or non-finite one throws.
 */
#include "coins/PileSupportGeometry.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace velmora {

namespace {

void Validate(std::span<const int> starts, std::span<const float> bases, std::span<const float> ceilings) {
    if (starts.size() < 2 || bases.size() != ceilings.size() || starts.front() != 0 ||
        starts.back() != static_cast<int>(bases.size())) {
        throw std::invalid_argument("Invalid pile air spaces.");
    }
    const int layerCount = static_cast<int>(bases.size());
    const std::size_t columns = starts.size() - 1;
    for (std::size_t c = 0; c < columns; ++c) {
        // Tested before the inner loop indexes with these values. Starts must strictly increase,
        // so a column without a layer is rejected.
        if (starts[c] < 0 || starts[c + 1] <= starts[c] || starts[c + 1] > layerCount) {
            throw std::invalid_argument("Every column needs an air space.");
        }
        // Lowest height the next base may have: 0 at first, then the ceiling just passed. Layers 0
        // to 1.5 and 2 to infinity pass, as 2 is not below 1.5. An infinite ceiling lower down
        // fails at the next layer, whose finite base lies below it; a NaN ceiling fails the
        // negated comparison.
        float floor = 0.0f;
        for (int layer = starts[c]; layer < starts[c + 1]; ++layer) {
            const float base = bases[static_cast<std::size_t>(layer)];
            const float ceiling = ceilings[static_cast<std::size_t>(layer)];
            // Air spaces may touch but never overlap, and none reaches below the pile's floor.
            if (!std::isfinite(base) || base < floor || !(ceiling > base)) {
                throw std::invalid_argument("Invalid pile layer.");
            }
            floor = ceiling;
        }
        if (floor != std::numeric_limits<float>::infinity()) {
            throw std::invalid_argument("Final air space must be open.");
        }
    }
}

} // namespace

PileSupportGeometry::PileSupportGeometry(std::span<const int> starts, std::span<const float> bases,
                                         std::span<const float> ceilings) {
    Validate(starts, bases, ceilings);
    _starts.assign(starts.begin(), starts.end());
    _bases.assign(bases.begin(), bases.end());
    _ceilings.assign(ceilings.begin(), ceilings.end());
}

PileSupportGeometry PileSupportGeometry::SingleSurface(int columns, std::optional<std::span<const float>> supports) {
    if (columns < 0 || (supports && supports->size() != static_cast<std::size_t>(columns))) {
        throw std::invalid_argument("Invalid support grid.");
    }
    std::vector<int> starts(static_cast<std::size_t>(columns) + 1);
    // Column i owns layer i alone, so three columns give starts 0, 1, 2, 3.
    for (int i = 0; i <= columns; ++i) {
        starts[static_cast<std::size_t>(i)] = i;
    }
    std::vector<float> bases(static_cast<std::size_t>(columns), 0.0f);
    if (supports) {
        bases.assign(supports->begin(), supports->end());
    }
    const std::vector<float> ceilings(static_cast<std::size_t>(columns), std::numeric_limits<float>::infinity());
    return PileSupportGeometry(starts, bases, ceilings);
}

} // namespace velmora
