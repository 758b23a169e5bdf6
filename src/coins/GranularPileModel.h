#pragma once

#include "coins/CoinColumnStore.h"
#include "coins/GranularCoinPose.h"
#include "coins/GranularFlowSystem.h"
#include "coins/PileSupportGeometry.h"

#include "engine/core/Assert.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The vault's coin stock: every coin an identified element lying in one of the air spaces ("layers") of the
/// hexagonal columns of a square grid. Works in the pile's local frame (x across a row, z from row to row, y up;
/// the grid centred on the origin in x and z, heights from y = 0). Owned and driven on the main thread; the flow,
/// pose and side passes run to completion inside the calling operation.
///
/// `Revision` changes whenever the coin distribution changes and `PoseRevision` after every pose update; readers
/// (collision, drawing, queries) remember the value they were built for and rebuild when it differs.
class GranularPileModel {
public:
    /// The vault's coin count.
    static constexpr int Goal = 1'000'000;
    /// Number of top coins of every layer that carry an eased pose.
    static constexpr int ShellLayers = 5;

    /// Builds, fills, settles and poses a pile of `initialCoins` coins with ids `firstId` onwards on a grid of
    /// `size` x `size` columns `pitch` apart, each coin `rise` high (local units). Without `geometry` every column
    /// has one open air space based at `supportHeights` (or at 0 without them).
    /// Throws std::out_of_range for a size outside 8 .. 128, a pitch or rise that is not a positive finite number,
    /// fewer than 6 coins per column, an id range outside 0 .. 1,000,000, or coins too tall for the pitch to ever
    /// come to rest (half a packed coin higher than a repose step); std::invalid_argument
    /// ("Geometry does not match grid." and the messages of `PileSupportGeometry`) for a bad air-space layout.
    GranularPileModel(int size, float pitch, float rise, int initialCoins, int firstId,
                      std::optional<std::span<const float>> supportHeights = std::nullopt,
                      std::optional<PileSupportGeometry> geometry = std::nullopt);

    // A pile holds megabytes of coin state and is owned in place (or behind a pointer), never copied or moved.
    GranularPileModel(const GranularPileModel&) = delete;
    GranularPileModel& operator=(const GranularPileModel&) = delete;
    GranularPileModel(GranularPileModel&&) = delete;
    GranularPileModel& operator=(GranularPileModel&&) = delete;
    ~GranularPileModel() = default;

    /// Runs the flow until nothing moves, then sets every pose from rest. Used after construction and after loads
    /// that laid coins afresh.
    void SettleForSpawn();
    /// Whether the last `Restore` or `ImportCounts` laid coins over the air spaces afresh (a string without air space
    /// records, a column whose air spaces moved, counts from a heightfield) instead of as they were saved, and no
    /// `SettleForSpawn` has run since. Only such a pile needs settling when it is loaded: one that comes back as it
    /// was saved goes on flowing in play from where it stood.
    bool LaidAfresh() const { return _laidAfresh; }
    /// Releases the coin store and every array (later calls do nothing). Afterwards only `IsCreated`, `Tick` and
    /// `TickInventory` may be used; the extraction primitives then report that nothing happened.
    void Dispose();

    // ---- Passes (flow to the angle of repose, eased poses, side poses) ----

    /// One fixed step of `dt` seconds: a flow pass, then a pose update. Nothing when `dt` <= 0 or disposed.
    void Tick(float dt);
    /// One flow pass without refreshing poses. Nothing when disposed.
    void TickInventory();
    /// Refreshes the poses: after a change of `Revision` they ease for 0.4 s of `dt` (seconds) and the side poses
    /// are rebuilt; the update that uses up the easing time, or any update with `dt` <= 0, snaps every coin to rest.
    /// Returns without raising `PoseRevision` when nothing changed and no easing is left.
    void UpdatePoses(float dt);

    // ---- Read-only properties ----

    int Size() const { return _size; }
    int InitialCoins() const { return _initialCoins; }
    int FirstId() const { return _firstId; }
    /// Distance between neighbouring column centres, local units.
    float Pitch() const { return _pitch; }
    /// Distance between rows, local units (`Pitch` * 0.8660254).
    float RowPitch() const { return _rowPitch; }
    /// Configured height of one coin, local units.
    float Rise() const { return _rise; }
    /// Height one coin takes in a layer, local units (at least 0.001); every pass uses this one.
    float PackedRise() const { return _packedRise; }
    /// Highest layer surface right after construction; -infinity when the pile was built empty.
    float InitialSurfaceHeight() const { return _initialSurfaceHeight; }
    /// Coins in the pile.
    int Remaining() const { return _remaining; }
    /// Changes whenever the coin distribution changes.
    int Revision() const { return _revision; }
    /// Rises by 1 after every pose update.
    int PoseRevision() const { return _poseRevision; }
    /// `Revision` the poses were last computed for; -1 before the first pose update.
    int PosedInventoryRevision() const { return _posedRevision; }
    /// Whether a pose update after the one that raised `PoseRevision` to `poseRevision` posed `column` again (its
    /// coins changed or its top coins were still easing). A column that was not, and none of whose neighbours was,
    /// shows the same top and side poses as then, behind the same slabs. Only for revisions of this model.
    bool ColumnPosedSince(int column, int poseRevision) const {
        CheckColumn(column);
        // Differences of wrapping counters: posed at a revision after `poseRevision`, and no later than now.
        const auto posed = static_cast<std::uint32_t>(_columnPoseRevisions[static_cast<std::size_t>(column)]) -
                           static_cast<std::uint32_t>(poseRevision);
        const auto elapsed = static_cast<std::uint32_t>(_poseRevision) - static_cast<std::uint32_t>(poseRevision);
        return posed != 0 && posed <= elapsed;
    }
    /// Coins moved by the last flow pass.
    int LastMoved() const { return _moved; }
    /// Coins per column.
    std::span<const int> Counts() const { return _counts; }
    /// Coins per layer.
    std::span<const int> LayerCounts() const { return _layerCounts; }
    /// Column of each layer.
    std::span<const int> LayerColumns() const { return _layerColumns; }
    /// First layer of each column; the last entry is the layer count.
    std::span<const int> ColumnLayerStarts() const { return _geometry.Starts(); }
    std::span<const float> LayerBases() const { return _geometry.Bases(); }
    std::span<const float> LayerCeilings() const { return _geometry.Ceilings(); }
    /// Five pose slots per layer: slot layer * 5 + k is the coin k-th from the top (empty slots have Id -1).
    std::span<const GranularCoinPose> Poses() const { return _poses; }
    /// Deeper coins that show on the sides of layers, layer by layer (runs given by `SideStarts`).
    std::span<const GranularCoinPose> SidePoses() const { return _sidePoses; }
    /// Start of each layer's run in `SidePoses`; the last entry is the list length.
    std::span<const int> SideStarts() const { return _sideStarts; }
    /// Number of layers (0 after `Dispose`).
    int LayerCount() const { return static_cast<int>(_layerCounts.size()); }
    /// Footprint of the grid along x, local units.
    float Width() const { return _pitch * (static_cast<float>(_size) + 0.5f); }
    /// Footprint of the grid along z, local units.
    float Depth() const { return _rowPitch * static_cast<float>(_size); }
    /// The air spaces the model was built on.
    const PileSupportGeometry& Geometry() const { return _geometry; }
    /// False after `Dispose`.
    bool IsCreated() const { return !_disposed && _world.IsCreated(); }

    // ---- Geometry queries (indices must be valid; checked only in debug builds) ----

    int LayerColumn(int layer) const {
        CheckLayer(layer);
        return _layerColumns[static_cast<std::size_t>(layer)];
    }
    /// The column's first (bottom) layer.
    int LayerStart(int column) const {
        CheckColumn(column);
        return _geometry.Starts()[static_cast<std::size_t>(column)];
    }
    /// One past the column's last layer.
    int LayerEnd(int column) const {
        CheckColumn(column);
        return _geometry.Starts()[static_cast<std::size_t>(column) + 1];
    }
    /// Base height of the layer's air space.
    float LayerBase(int layer) const {
        CheckLayer(layer);
        return _geometry.Bases()[static_cast<std::size_t>(layer)];
    }
    /// Ceiling height of the layer's air space (+infinity for a column's last layer).
    float LayerCeiling(int layer) const {
        CheckLayer(layer);
        return _geometry.Ceilings()[static_cast<std::size_t>(layer)];
    }
    /// Middle of the layer's coin surface: the column centre at base + `PackedRise` * count.
    engine::Vector3 LayerCenter(int layer) const;
    /// `LayerCenter` of the column's highest layer with coins (its bottom layer when all are empty).
    engine::Vector3 Center(int column) const { return LayerCenter(TopLayer(column)); }
    /// Scanning the column's layers from the top down, the first whose air space holds `height` (0.001 tolerance
    /// either way, so where two air spaces touch the upper one is found); -1 when none.
    int FindLayer(int column, float height) const;

    /// Maps a local point to a column by rows of rectangles. `index` is written in every case, but names a column
    /// only when the result is true: outside the grid it is a clamped placeholder that must not index an array.
    bool TryCell(const engine::Vector3& local, int& index) const;

    // ---- Extraction primitives (local space; every output pose is first cleared to all zeros) ----

    /// Takes the top coin of the column's highest non-empty layer. False for an out-of-range or empty column.
    bool ExtractTop(int cell, GranularCoinPose& coin);
    /// Takes the layer's top coin; its pose is the eased position (or the layer centre) and the rest rotation.
    /// False for an out-of-range or empty layer.
    bool ExtractLayerTop(int layer, GranularCoinPose& coin);
    /// Takes up to `maximum` coins from the top of the layer at once (no poses); returns the number taken.
    int ExtractLayerTopRange(int layer, int maximum);
    /// Takes the visible coin `id` of the layer (one of its five top poses or its side poses), snapping stale poses
    /// first. False when the layer is out of range or empty or the id is not shown there; `coin` then keeps the pose
    /// found, if any.
    bool ExtractExposedCoin(int layer, int id, GranularCoinPose& coin);
    /// Clears `result` and appends the layer's side poses in list order. Nothing for an out-of-range layer.
    void CopyExposedSidePoses(int layer, std::vector<GranularCoinPose>& result) const;

    // ---- Movement between columns ----

    /// Moves up to `maximum` coins from the top of `sourceLayer` into the air space of column `to` at the height
    /// of the source's surface, as far as that air space has room. Nothing for bad indices or the source's column.
    void DislodgeLayer(int sourceLayer, int to, int maximum);
    /// `DislodgeLayer` from the highest non-empty layer of column `from`.
    void Dislodge(int from, int to, int maximum);

    // ---- Measures and checks ----

    /// Steepest step between neighbouring surfaces that share open air, in degrees (0 for a flat pile).
    float MaximumSlopeDegrees() const;
    /// Full consistency check of layer counts, column buffers and coin ids; changes nothing. Throws
    /// std::runtime_error ("Coin stock intersects a solid slab.", "Duplicate/invalid identity.",
    /// "Coin conservation failed." or a column mismatch) on the first fault.
    void ValidateInventory() const;
    /// Presentation-only refill for the ending's copy of the pile: every layer is filled to `fraction` (clamped to
    /// 0 .. 1) of the initial surface height, never above its initial count; 1 restores the initial counts. Ids of
    /// refilled coins follow the initial numbering of their column. The refill never flows. Returns whether
    /// anything changed.
    bool SetEndingFill(float fraction);

    // ---- Save string and count migrations ----

    /// The pile string of the current state (version 3: every coin id of every column in buffer order, with each
    /// column's air spaces and layer counts; the byte layout is written down beside the writer). Reads only.
    /// Throws std::logic_error("A disposed pile cannot be captured.") after `Dispose`.
    std::string Capture() const;
    /// The uncompressed stream `Capture` encodes, a copy; same throw as `Capture`.
    std::vector<std::uint8_t> CaptureStream() const;
    /// The pile string of an uncompressed stream from `CaptureStream`: touches no pile, so any thread may call it.
    /// Pieces of the stream are compressed on up to four threads at once.
    static std::string EncodeStream(std::span<const std::uint8_t> stream);
    /// Replaces the whole distribution by the one in the pile string `encoded` (versions 1 to 3) when it was saved
    /// for a pile of exactly these settings and holds exactly `expectedRemaining` coins. Everything is checked
    /// before anything changes: on any fault (not Base64, not intact gzip, far too long, wrong magic or settings,
    /// truncated, duplicate or out-of-range ids, counts that do not add up, bytes after the last column) it logs a
    /// warning naming the fault and returns false with the model unchanged. Columns whose saved air spaces differ
    /// from the model's are spread over the current ones. Raises `Revision`, snaps the poses, does not flow.
    bool Restore(std::string_view encoded, int expectedRemaining);
    /// Rebuilds the pile from `counts` coins per column with fresh consecutive ids from `FirstId`, each column's
    /// coins spread over its layers (initial counts first, then up to capacity). Leaves the pile unsettled with
    /// poses snapped to rest. Throws std::invalid_argument ("Invalid column count.", "Negative stock.",
    /// "Invalid inventory total.") when `counts` does not have one entry per column, a count is negative, or the
    /// counts do not add up to `expectedRemaining` (0 .. `InitialCoins`).
    void ImportCounts(std::span<const int> counts, int expectedRemaining);
    /// Moves existing coins (ids kept) so that every column holds its target count, then settles. Surplus coins
    /// are taken from the tops of the columns in index order and handed out in that order. Throws
    /// std::invalid_argument like `ImportCounts` when the targets do not add up to `Remaining`.
    void RemapCounts(std::span<const int> targetCounts);

private:
    static int CheckedSize(int size, float pitch, float rise, int initialCoins, int firstId);
    void Fill();
    void FillLayerCounts(std::span<const int> targets);
    void AssignIds();

    void Flow();
    void ResetPoses();
    void RunPosePass(float dt);
    void RunSidePass();

    int TopLayer(int column) const;
    int Capacity(int layer) const;
    int BufferOffset(int layer) const;
    float SurfaceDifference(int layer, int neighbour, float height) const;
    void Transfer(int fromLayer, int toLayer, int maximum);
    void RemoveLayerCoins(int layer, int count);
    void AdvanceRevision(int steps);
    void DistributeColumn(int column, int count, std::span<int> layers) const;
    void ValidateCounts(std::span<const int> counts, int total) const;
    std::span<int> ColumnLayerCounts(int column);

    void CheckLayer([[maybe_unused]] int layer) const {
        VELMORA_ASSERT(layer >= 0 && layer < LayerCount(), "Pile layer index out of range");
    }
    void CheckColumn([[maybe_unused]] int column) const {
        VELMORA_ASSERT(column >= 0 && column < static_cast<int>(_counts.size()), "Pile column index out of range");
    }

    int _size;
    int _initialCoins;
    int _firstId;
    float _pitch;
    float _rowPitch;
    float _rise;
    CoinColumnStore _world;
    GranularFlowSystem _system;
    std::vector<int> _counts;
    int _moved = 0;
    PileSupportGeometry _geometry;
    std::vector<int> _layerCounts;
    std::vector<int> _layerColumns;
    std::vector<engine::Vector3> _positions;
    std::vector<std::uint8_t> _poseValid;
    std::vector<GranularCoinPose> _poses;
    // Columns whose top coins have not all reached their rest height, as a list and as a flag per column.
    std::vector<int> _easingColumns;
    std::vector<std::uint8_t> _columnEasing;
    // Scratch: the columns the next pose pass visits.
    std::vector<int> _poseVisit;
    // Per column, the `PoseRevision` of the pose update that last visited it.
    std::vector<int> _columnPoseRevisions;
    std::vector<GranularCoinPose> _sidePoses;
    std::vector<int> _sideStarts;
    std::vector<int> _initialLayers;
    bool _disposed = false;
    bool _laidAfresh = false;
    int _phase = 0;
    // The store's change count when the last flow pass began.
    std::uint64_t _flowPassStart = 0;
    int _settledRevision = -1;
    int _posedRevision = -1;
    float _poseTimeLeft = 0.0f;
    float _packedRise;
    float _initialSurfaceHeight;
    int _remaining = 0;
    int _revision = 0;
    int _poseRevision = 0;
};

} // namespace velmora
