#include "coins/PileMigrations.h"

#include "coins/DensityString.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace velmora {

namespace {

// A prime stride, so the walk reaches every column before it repeats one.
constexpr int CarpetStride = 7919;

bool Refuse(const char* reason) {
    engine::Log::Warning(std::string("Legacy coin density not migrated: ") + reason + ".");
    return false;
}

int CellCoordinate(float position, float extent, int cells) {
    return engine::Mathf::Clamp(engine::Mathf::FloorToInt((position / extent + 0.5f) * static_cast<float>(cells)), 0,
                                cells - 1);
}

} // namespace

int PileMigrations::LegacyCell(const GranularPileModel& model, const CoinHeightfieldSettings& heightfield, int column) {
    const engine::Vector3 centre = model.Center(column);
    const int x = CellCoordinate(centre.x, model.Width(), heightfield.gridSizeX);
    const int z = CellCoordinate(centre.z, model.Depth(), heightfield.gridSizeZ);
    return x + z * heightfield.gridSizeX;
}

bool PileMigrations::MigrateLegacyDensity(GranularPileModel& model, const CoinHeightfieldSettings& heightfield,
                                          std::string_view encoded, int collected) {
    const int cells = heightfield.CellCount();
    const std::optional<std::vector<int>> cellCounts = DensityString::Decode(encoded, cells);
    if (!cellCounts) {
        return false;
    }
    std::int64_t sum = 0;
    for (const int count : *cellCounts) {
        if (count < 0 || count > GranularPileModel::Goal) {
            return Refuse("a cell count lies outside 0 .. 1,000,000");
        }
        sum += count;
    }
    if (collected < 0 || collected > GranularPileModel::Goal || sum + collected != GranularPileModel::Goal) {
        return Refuse("the cell counts and the collected coins do not add up to 1,000,000");
    }

    const int columns = model.Size() * model.Size();
    std::vector<int> columnCells(static_cast<std::size_t>(columns));
    std::vector<int> columnsPerCell(static_cast<std::size_t>(cells), 0);
    for (int column = 0; column < columns; ++column) {
        columnCells[static_cast<std::size_t>(column)] = LegacyCell(model, heightfield, column);
        ++columnsPerCell[static_cast<std::size_t>(columnCells[static_cast<std::size_t>(column)])];
    }
    for (int cell = 0; cell < cells; ++cell) {
        if ((*cellCounts)[static_cast<std::size_t>(cell)] > 0 && columnsPerCell[static_cast<std::size_t>(cell)] == 0) {
            return Refuse("a cell with coins has no pile column over it");
        }
    }
    // Each cell's columns, in column index order, share its count; the first (count mod n) of them take one more.
    std::vector<int> handedOut(static_cast<std::size_t>(cells), 0);
    std::vector<int> counts(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        const auto cell = static_cast<std::size_t>(columnCells[static_cast<std::size_t>(column)]);
        const int n = columnsPerCell[cell];
        const int count = (*cellCounts)[cell];
        counts[static_cast<std::size_t>(column)] = count / n + (handedOut[cell] < count % n ? 1 : 0);
        ++handedOut[cell];
    }
    try {
        model.ImportCounts(counts, static_cast<int>(sum));
    } catch (const std::invalid_argument& error) {
        return Refuse(error.what());
    }
    return true;
}

void PileMigrations::MigrateToCarpet(GranularPileModel& model, const CoinHeightfieldSettings& heightfield,
                                     int collected) {
    if (collected < 0 || collected != model.InitialCoins() - model.Remaining()) {
        throw std::invalid_argument("Carpet migration requires matching collected stock.");
    }
    const int columns = model.Size() * model.Size();
    std::vector<int> target;
    {
        const GranularPileModel carpet(model.Size(), model.Pitch(), model.Rise(), model.InitialCoins(), model.FirstId(),
                                       std::nullopt, model.Geometry());
        target.assign(carpet.Counts().begin(), carpet.Counts().end());
    }

    // Each column's share of the old heightfield mound, and how far the column lies below it now.
    std::vector<double> weights(static_cast<std::size_t>(columns));
    double weightSum = 0.0;
    for (int column = 0; column < columns; ++column) {
        const int cell = LegacyCell(model, heightfield, column);
        weights[static_cast<std::size_t>(column)] =
            heightfield.MoundHeight(cell % heightfield.gridSizeX, cell / heightfield.gridSizeX);
        weightSum += weights[static_cast<std::size_t>(column)];
    }
    const std::span<const int> current = model.Counts();
    std::vector<double> dug(static_cast<std::size_t>(columns));
    double dugTotal = 0.0;
    for (std::size_t i = 0; i < dug.size(); ++i) {
        dug[i] = std::max(0.0, weights[i] * model.InitialCoins() / weightSum - current[i]);
        dugTotal += dug[i];
    }

    // Emptied columns give up their whole target first; the rest is charged in proportion to how deep each column
    // was dug, and whatever rounding leaves is taken one coin at a time along a prime stride.
    int toRemove = collected;
    for (std::size_t i = 0; i < dug.size(); ++i) {
        if (current[i] == 0) {
            const int given = std::min(toRemove, target[i]);
            target[i] -= given;
            toRemove -= given;
            dugTotal -= dug[i];
            dug[i] = 0.0;
        }
    }
    if (dugTotal > 0.0) {
        const auto charged = static_cast<double>(toRemove);
        for (std::size_t i = 0; i < dug.size() && toRemove > 0; ++i) {
            const double proportional = std::floor(dug[i] * charged / dugTotal);
            const int given = std::min({target[i], toRemove, static_cast<int>(std::min(proportional, 1e9))});
            target[i] -= given;
            toRemove -= given;
        }
    }
    for (int column = 0; toRemove > 0; column = (column + CarpetStride) % columns) {
        if (target[static_cast<std::size_t>(column)] > 0) {
            --target[static_cast<std::size_t>(column)];
            --toRemove;
        }
    }
    model.RemapCounts(target);
}

} // namespace velmora
