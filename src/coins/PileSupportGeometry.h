#pragma once

#include <optional>
#include <span>
#include <vector>

namespace velmora {

/// The air spaces ("layers") of every pile column, in the pile's local frame (heights in local units from y = 0).
/// Layers are numbered consecutively over the grid, column by column, bottom air space first; the last air space of
/// every column is open upwards. Immutable once built.
class PileSupportGeometry {
public:
    /// Validates and copies the air spaces: `starts` holds the first layer of each column plus, as its last entry,
    /// the layer count; `bases` and `ceilings` hold one height per layer. Throws std::invalid_argument with
    /// "Invalid pile air spaces.", "Every column needs an air space.", "Invalid pile layer." or
    /// "Final air space must be open." when the layout breaks a rule.
    PileSupportGeometry(std::span<const int> starts, std::span<const float> bases, std::span<const float> ceilings);

    /// One open air space per column, based at `supports[i]`, or at 0 for every column when `supports` is absent.
    /// Throws std::invalid_argument("Invalid support grid.") when `supports` has a length other than `columns`.
    static PileSupportGeometry SingleSurface(int columns,
                                             std::optional<std::span<const float>> supports = std::nullopt);

    /// First layer of each column; the last entry is the number of layers.
    std::span<const int> Starts() const { return _starts; }
    /// Base height of each layer's air space.
    std::span<const float> Bases() const { return _bases; }
    /// Ceiling height of each layer's air space; +infinity for the topmost layer of a column.
    std::span<const float> Ceilings() const { return _ceilings; }

private:
    std::vector<int> _starts;
    std::vector<float> _bases;
    std::vector<float> _ceilings;
};

} // namespace velmora
