#include "coins/GranularPileModel.h"

#include "coins/PileStreamReader.h"
#include "coins/PileStreamWriter.h"

#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// The pile string: standard Base64 (padded, no line breaks) of a gzip stream of little-endian 32-bit values,
// ints in two's complement and floats in IEEE format:
//
//   magic          int    0x47504333 for version 3 (bytes 33 43 50 47, "GPC3" read from the high byte down);
//                         readers also take 0x47504331 (version 1) and 0x47504332 (version 2)
//   size           int    columns per side
//   pitch          float  column pitch
//   rise           float  the configured coin height (not the packed one)
//   initial coins  int    absent in version 1
//   first id       int    absent in version 1
//   remaining      int
//   size * size column records in column index order (x + z * size):
//     count        int
//     ids          int * count, buffer order: bottom layer first, bottom coin of each layer first
//     layer count  int    1 .. 256 (version 3 only)
//     per layer, bottom first (version 3 only): base float, ceiling float (+infinity for the topmost), coins int
//
// A full default pile (56 x 56 single-layer columns, 1,000,000 coins) is 28 + 3,136 * 20 + 4,000,000 bytes before
// compression. The writer compresses pieces of 1 MiB each into a gzip member of its own; the members one after the
// other are one gzip stream (RFC 1952), which the reader takes as it takes any other, inflating the members side by
// side.
namespace {

// Pieces of the stream compressed side by side; a full pile has four.
constexpr std::size_t CompressedPieceBytes = std::size_t{1} << 20;
// Threads the compression of a save, or the inflating of a loaded one, may take at once, leaving the rest of the
// machine to the frame's own work.
constexpr int CompressionThreads = 4;

constexpr std::int32_t MagicVersion1 = 0x47504331;
constexpr std::int32_t MagicVersion2 = 0x47504332;
constexpr std::int32_t MagicVersion3 = 0x47504333;
constexpr int MaximumLayerRecords = 256;
constexpr std::size_t HeaderBytes = 28;
constexpr std::size_t LayerRecordBytes = 12;

// The longest decompressed stream that can still be a valid string for this pile: every column with the most layer
// records, every coin present. Anything longer is refused before it is read.
std::size_t LargestStreamBytes(int columns, int initialCoins) {
    const std::size_t column = 8 + MaximumLayerRecords * LayerRecordBytes;
    return HeaderBytes + static_cast<std::size_t>(columns) * column + 4 * static_cast<std::size_t>(initialCoins);
}

// The longest text that can carry a valid stream: gzip's stored blocks add 5 bytes per 65,535 and a header may carry
// optional fields; a generous slack covers both.
std::size_t LargestEncodedLength(int columns, int initialCoins) {
    const std::size_t stream = LargestStreamBytes(columns, initialCoins);
    const std::size_t compressed = stream + stream / 64 + 65'536;
    return (compressed + 2) / 3 * 4;
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

bool Refuse(const std::string& reason) {
    engine::Log::Warning("Pile string refused: " + reason + ".");
    return false;
}

} // namespace

std::string GranularPileModel::Capture() const {
    return EncodeStream(CaptureStream());
}

std::string GranularPileModel::EncodeStream(std::span<const std::uint8_t> stream) {
    const std::size_t pieces =
        std::max<std::size_t>(1, (stream.size() + CompressedPieceBytes - 1) / CompressedPieceBytes);
    std::vector<std::vector<std::uint8_t>> members(pieces);
    tbb::task_arena arena(CompressionThreads);
    arena.execute([&] {
        tbb::parallel_for(std::size_t{0}, pieces, [&](std::size_t piece) {
            const std::size_t start = piece * CompressedPieceBytes;
            members[piece] =
                engine::Gzip::Compress(stream.subspan(start, std::min(CompressedPieceBytes, stream.size() - start)));
        });
    });
    std::vector<std::uint8_t> compressed;
    for (const std::vector<std::uint8_t>& member : members) {
        compressed.insert(compressed.end(), member.begin(), member.end());
    }
    return engine::Base64::Encode(compressed);
}

std::vector<std::uint8_t> GranularPileModel::CaptureStream() const {
    if (_disposed) {
        throw std::logic_error("A disposed pile cannot be captured.");
    }
    const std::size_t bytes = HeaderBytes + _counts.size() * 8 + _layerCounts.size() * LayerRecordBytes +
                              4 * static_cast<std::size_t>(_remaining);
    PileStreamWriter writer(bytes);
    writer.WriteInt(MagicVersion3);
    writer.WriteInt(_size);
    writer.WriteFloat(_pitch);
    writer.WriteFloat(_rise);
    writer.WriteInt(_initialCoins);
    writer.WriteInt(_firstId);
    writer.WriteInt(_remaining);
    const std::span<const float> bases = _geometry.Bases();
    const std::span<const float> ceilings = _geometry.Ceilings();
    for (int column = 0; column < static_cast<int>(_counts.size()); ++column) {
        writer.WriteInt(_counts[static_cast<std::size_t>(column)]);
        writer.WriteIds(_world.Column(column));
        writer.WriteInt(LayerEnd(column) - LayerStart(column));
        for (int layer = LayerStart(column); layer < LayerEnd(column); ++layer) {
            const auto j = static_cast<std::size_t>(layer);
            writer.WriteFloat(bases[j]);
            writer.WriteFloat(ceilings[j]);
            writer.WriteInt(_layerCounts[j]);
        }
    }
    return writer.TakeBytes();
}

bool GranularPileModel::Restore(std::string_view encoded, int expectedRemaining) {
    if (_disposed) {
        return Refuse("the pile has been disposed");
    }
    const int columns = static_cast<int>(_counts.size());
    if (encoded.size() > LargestEncodedLength(columns, _initialCoins)) {
        return Refuse("it is far longer than any string of this pile can be");
    }
    const std::optional<std::vector<std::uint8_t>> compressed = engine::Base64::Decode(encoded);
    if (!compressed) {
        return Refuse("it is not Base64 text");
    }
    // Inflating stops at the largest stream a pile of this size can have, so a hostile string costs no more.
    std::optional<std::vector<std::uint8_t>> stream;
    tbb::task_arena arena(CompressionThreads);
    arena.execute([&] {
        stream = engine::Gzip::Decompress(*compressed, LargestStreamBytes(columns, _initialCoins));
    });
    if (!stream) {
        return Refuse("it is not an intact gzip stream of a pile this size");
    }

    PileStreamReader reader(*stream);
    std::int32_t magic = 0;
    std::int32_t size = 0;
    float pitch = 0.0f;
    float rise = 0.0f;
    if (!reader.ReadInt(magic) || !reader.ReadInt(size) || !reader.ReadFloat(pitch) || !reader.ReadFloat(rise)) {
        return Refuse("its header is truncated");
    }
    if (magic != MagicVersion1 && magic != MagicVersion2 && magic != MagicVersion3) {
        return Refuse("it does not start with a known pile magic");
    }
    const bool hasLayerRecords = magic == MagicVersion3;
    if (size != _size) {
        return Refuse("it was saved for a grid of " + std::to_string(size) + " columns per side, this pile has " +
                      std::to_string(_size));
    }
    // Exact equality on purpose: a save must not load into a differently configured pile.
    if (!(pitch == _pitch)) {
        return Refuse("its pitch " + Number(pitch) + " differs from the pile's pitch " + Number(_pitch));
    }
    if (!(rise == _rise)) {
        return Refuse("its rise " + Number(rise) + " differs from the pile's rise " + Number(_rise));
    }
    if (magic == MagicVersion1) {
        if (_initialCoins != Goal || _firstId != 0) {
            return Refuse("a version 1 string only fits a pile of 1,000,000 coins from id 0");
        }
    } else {
        std::int32_t initialCoins = 0;
        std::int32_t firstId = 0;
        if (!reader.ReadInt(initialCoins) || !reader.ReadInt(firstId)) {
            return Refuse("its header is truncated");
        }
        if (initialCoins != _initialCoins) {
            return Refuse("its initial coins " + std::to_string(initialCoins) + " differ from the pile's " +
                          std::to_string(_initialCoins));
        }
        if (firstId != _firstId) {
            return Refuse("its first id " + std::to_string(firstId) + " differs from the pile's " +
                          std::to_string(_firstId));
        }
    }
    std::int32_t remaining = 0;
    if (!reader.ReadInt(remaining)) {
        return Refuse("its header is truncated");
    }
    if (remaining != expectedRemaining) {
        return Refuse("it holds " + std::to_string(remaining) + " coins where " + std::to_string(expectedRemaining) +
                      " were expected");
    }

    // Everything is read and checked into these before the first change of the model.
    std::vector<std::size_t> idOffsets(static_cast<std::size_t>(columns));
    std::vector<int> counts(static_cast<std::size_t>(columns));
    std::vector<int> layerCounts(_layerCounts.size());
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(_initialCoins), 0);
    const std::span<const float> bases = _geometry.Bases();
    const std::span<const float> ceilings = _geometry.Ceilings();
    std::int64_t total = 0;
    bool laidAfresh = false;
    for (int column = 0; column < columns; ++column) {
        const auto c = static_cast<std::size_t>(column);
        std::int32_t count = 0;
        if (!reader.ReadInt(count)) {
            return Refuse("it ends before column " + std::to_string(column));
        }
        if (count < 0 || count > _initialCoins - total) {
            return Refuse("column " + std::to_string(column) + " claims an impossible count of " +
                          std::to_string(count));
        }
        idOffsets[c] = reader.Position();
        if (!reader.SkipInts(static_cast<std::size_t>(count))) {
            return Refuse("it ends inside the ids of column " + std::to_string(column));
        }
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int64_t index = static_cast<std::int64_t>(PileStreamReader::IntAt(
                                           *stream, idOffsets[c] + 4 * static_cast<std::size_t>(k))) -
                                       _firstId;
            if (index < 0 || index >= _initialCoins) {
                return Refuse("column " + std::to_string(column) + " holds a coin id outside the pile's range");
            }
            if (seen[static_cast<std::size_t>(index)] != 0) {
                return Refuse("coin id " + std::to_string(index + _firstId) + " occurs twice");
            }
            seen[static_cast<std::size_t>(index)] = 1;
        }
        total += count;
        counts[c] = count;

        const int firstLayer = LayerStart(column);
        const int modelLayers = LayerEnd(column) - firstLayer;
        const std::span<int> columnLayers =
            std::span(layerCounts).subspan(static_cast<std::size_t>(firstLayer), static_cast<std::size_t>(modelLayers));
        bool matches = false;
        if (hasLayerRecords) {
            std::int32_t records = 0;
            if (!reader.ReadInt(records)) {
                return Refuse("it ends before the air spaces of column " + std::to_string(column));
            }
            if (records < 1 || records > MaximumLayerRecords) {
                return Refuse("column " + std::to_string(column) + " claims " + std::to_string(records) +
                              " air spaces");
            }
            matches = records == modelLayers;
            float floor = 0.0f;
            float ceiling = 0.0f;
            std::int32_t left = count;
            for (std::int32_t record = 0; record < records; ++record) {
                float base = 0.0f;
                std::int32_t coins = 0;
                if (!reader.ReadFloat(base) || !reader.ReadFloat(ceiling) || !reader.ReadInt(coins)) {
                    return Refuse("it ends inside the air spaces of column " + std::to_string(column));
                }
                if (!std::isfinite(base) || base < floor || std::isnan(ceiling) || !(ceiling > base)) {
                    return Refuse("column " + std::to_string(column) + " has an impossible air space");
                }
                floor = ceiling;
                if (coins < 0 || coins > left) {
                    return Refuse("the air spaces of column " + std::to_string(column) +
                                  " hold more coins than the column");
                }
                left -= coins;
                if (matches) {
                    const int layer = firstLayer + record;
                    const auto j = static_cast<std::size_t>(layer);
                    matches = base == bases[j] && ceiling == ceilings[j] && coins <= Capacity(layer);
                    if (matches) {
                        columnLayers[static_cast<std::size_t>(record)] = coins;
                    }
                }
            }
            if (!std::isinf(ceiling)) {
                return Refuse("the topmost air space of column " + std::to_string(column) + " is not open");
            }
            if (left != 0) {
                return Refuse("the air spaces of column " + std::to_string(column) +
                              " hold fewer coins than the column");
            }
        }
        // Records that no longer fit the scene's air spaces (a slab moved) are spread over the current ones.
        if (!matches) {
            DistributeColumn(column, count, columnLayers);
            laidAfresh = true;
        }
    }
    if (total != expectedRemaining) {
        return Refuse("its columns hold " + std::to_string(total) + " coins where " +
                      std::to_string(expectedRemaining) + " were expected");
    }
    if (!reader.AtEnd()) {
        return Refuse("it carries data after the last column");
    }

    for (int column = 0; column < columns; ++column) {
        const auto c = static_cast<std::size_t>(column);
        _world.Resize(column, counts[c]);
        const std::span<StoredPileCoin> coins = _world.Column(column);
        for (std::size_t k = 0; k < coins.size(); ++k) {
            coins[k].Id = PileStreamReader::IntAt(*stream, idOffsets[c] + 4 * k);
        }
    }
    _counts = std::move(counts);
    _layerCounts = std::move(layerCounts);
    _remaining = expectedRemaining;
    _laidAfresh = laidAfresh;
    AdvanceRevision(1);
    ResetPoses();
    return true;
}

void GranularPileModel::ImportCounts(std::span<const int> counts, int expectedRemaining) {
    ValidateCounts(counts, expectedRemaining);
    int nextId = _firstId;
    for (int column = 0; column < static_cast<int>(_counts.size()); ++column) {
        const int count = counts[static_cast<std::size_t>(column)];
        _world.Resize(column, count);
        for (StoredPileCoin& coin : _world.Column(column)) {
            coin.Id = nextId++;
        }
        _counts[static_cast<std::size_t>(column)] = count;
        DistributeColumn(column, count, ColumnLayerCounts(column));
    }
    _remaining = expectedRemaining;
    _laidAfresh = true;
    AdvanceRevision(1);
    ResetPoses();
}

void GranularPileModel::RemapCounts(std::span<const int> targetCounts) {
    ValidateCounts(targetCounts, _remaining);
    const int columns = static_cast<int>(_counts.size());
    std::vector<StoredPileCoin> pool;
    for (int column = 0; column < columns; ++column) {
        const int target = targetCounts[static_cast<std::size_t>(column)];
        const std::span<const StoredPileCoin> coins = _world.Column(column);
        for (int k = static_cast<int>(coins.size()) - 1; k >= target; --k) {
            pool.push_back(coins[static_cast<std::size_t>(k)]);
        }
        if (static_cast<int>(coins.size()) > target) {
            _world.Resize(column, target);
        }
    }
    std::size_t next = 0;
    for (int column = 0; column < columns; ++column) {
        const int target = targetCounts[static_cast<std::size_t>(column)];
        while (_world.Length(column) < target) {
            _world.Append(column, pool[next++]);
        }
        _counts[static_cast<std::size_t>(column)] = target;
        DistributeColumn(column, target, ColumnLayerCounts(column));
        _world.MarkChanged(column);
    }
    AdvanceRevision(1);
    SettleForSpawn();
}

void GranularPileModel::DistributeColumn(int column, int count, std::span<int> layers) const {
    const int first = LayerStart(column);
    int left = count;
    for (std::size_t j = 0; j < layers.size(); ++j) {
        layers[j] = std::min(left, _initialLayers[static_cast<std::size_t>(first) + j]);
        left -= layers[j];
    }
    for (std::size_t j = 0; j < layers.size() && left > 0; ++j) {
        const int added = std::min(left, Capacity(first + static_cast<int>(j)) - layers[j]);
        layers[j] += added;
        left -= added;
    }
}

void GranularPileModel::ValidateCounts(std::span<const int> counts, int total) const {
    if (counts.size() != _counts.size()) {
        throw std::invalid_argument("Invalid column count.");
    }
    std::int64_t sum = 0;
    for (const int count : counts) {
        if (count < 0) {
            throw std::invalid_argument("Negative stock.");
        }
        sum += count;
    }
    if (total < 0 || sum != total || total > _initialCoins) {
        throw std::invalid_argument("Invalid inventory total.");
    }
}

std::span<int> GranularPileModel::ColumnLayerCounts(int column) {
    const int first = LayerStart(column);
    return std::span(_layerCounts)
        .subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(LayerEnd(column) - first));
}

} // namespace velmora
