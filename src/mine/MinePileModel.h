#pragma once

#include "mine/MineCellSeed.h"
#include "mine/MineCoinPose.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

/// The mine's coin world in memory: every coin identity from 0 to `InitialCoins` - 1 in exactly one vertical
/// stack on a square grid of support cells. It deals the coins out by weight, relaxes over-steep stacks onto lower
/// neighbours, hands out top coins, gives every coin a pose derived from hashes, and writes and reads the inventory
/// text of the mine's run save. Main thread only; it uses no engine service but vector maths.
///
/// Cell (x, y) stands at world (`Pitch` x, floor, `Pitch` y); grid y runs along world z.
class MinePileModel {
public:
    /// The mine's inventory.
    static constexpr int CoinGoal = 1000000;
    /// First record of the inventory stream ("MINE" read little-endian).
    static constexpr std::int32_t Magic = 0x4D494E45;
    static constexpr std::int32_t Version = 1;
    /// The inventory text is refused beyond this many characters.
    static constexpr std::size_t MaximumTextLength = 16000000;
    /// The eight neighbour offsets: edges 0-3, then diagonals 4-7; every per-neighbour loop runs in this order.
    static constexpr std::array<engine::Vector2Int, 8> Directions{
        {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};

    /// Validates the cells, deals and numbers the coins, queues and marks every cell and computes `LayoutId`.
    /// `pitch` is the grid spacing and `rise` one coin's height (m). Throws std::invalid_argument with "Invalid Mine
    /// layout or inventory.", "Invalid or overlapping Mine support cell.", "Loose stock exceeds the Mine
    /// inventory." or "Mine deposits have no initial stock.".
    MinePileModel(std::vector<MineCellSeed> cells, float pitch, float rise, int initialCoins);

    /// The cells as given; a cell's index is its position here.
    const std::vector<MineCellSeed>& Cells() const { return _cells; }
    float Pitch() const { return _pitch; }
    float Rise() const { return _rise; }
    int InitialCoins() const { return _initialCoins; }
    /// Base64 of the SHA-256 digest of the layout's bytes (44 characters).
    const std::string& LayoutId() const { return _layoutId; }

    /// Coins still in the stacks.
    int Remaining() const { return _remaining; }
    /// Grows with every step that moved coins, every extraction and every restore.
    int Revision() const { return _revision; }
    /// Cells waiting for a relaxation check.
    int ActiveCells() const { return _activeCount; }
    /// Cells the last `Step` processed.
    int LastCellsStepped() const { return _lastCellsStepped; }

    /// Stack length of `cell` (0 .. cells - 1, as for the readers below).
    int Count(int cell) const { return static_cast<int>(_stock[cell].size()); }
    /// The coin identities of the stack of `cell`, bottom first.
    std::span<const int> Stack(int cell) const { return _stock[cell]; }
    /// The floor point under the cell centre.
    engine::Vector3 Center(int cell) const;
    /// `Floor` + `Rise` x `Count`: the top of the stack.
    float Height(int cell) const { return _cells[cell].Floor + _rise * static_cast<float>(_stock[cell].size()); }
    /// The neighbour in `direction` (0..7), -1 where there is none.
    int Neighbour(int cell, int direction) const { return _neighbours[cell * 8 + direction]; }
    bool TryCell(engine::Vector2Int grid, int& cell) const;
    /// The grid position under a world point, each quotient rounded half to even.
    engine::Vector2Int Grid(const engine::Vector3& position) const;

    /// The 32-bit integer hash (lowbias32) behind every pseudo-random choice of the mine.
    static std::uint32_t Hash(std::uint32_t value);
    /// (Hash(value) and 0xFFFF) / 65535: a unit value from 0 to 1.
    static float UnitRandom(std::uint32_t value);

    /// The pose of the coin `depth` places below the top (0 is the top); the empty pose when there is none.
    MineCoinPose Pose(int cell, int depth) const;
    /// Removes the top coin and gives its pose; false (and an all-zero pose) for an unknown cell or empty stack.
    bool ExtractTop(int cell, MineCoinPose& coin);

    /// Checks at most `cellBudget` queued cells for over-steep neighbours and spills coins onto them.
    void Step(int cellBudget);
    /// Full steps until the queue is empty or `maximumSteps` have run.
    void Settle(int maximumSteps);
    /// Replaces `destination` with every cell changed since the last call (in no particular order).
    void TakeDirtyCells(std::vector<int>& destination);

    /// Throws std::runtime_error ("Invalid or duplicated Mine coin identity." or "Mine coin conservation failed.")
    /// when the inventory is broken.
    void ValidateInventory() const;

    /// The inventory text: `EncodeInventory(CaptureRecords())`.
    std::string Capture() const;
    /// The uncompressed inventory records (a copy of the state; main thread).
    std::vector<std::uint8_t> CaptureRecords() const;
    /// Gzip and Base64 of captured records; touches no model, so it may run on any thread.
    static std::string EncodeInventory(std::span<const std::uint8_t> records);
    /// Replaces the stacks and queue with those of `encoded` when it is a valid inventory of this layout holding
    /// exactly `expectedRemaining` coins; false, with the model unchanged, otherwise.
    bool TryRestore(std::string_view encoded, int expectedRemaining);

private:
    void Wake(int cell);
    void Change(int cell);
    void MarkDirty(int cell);
    void PushActive(int cell);
    int PopActive();
    void ClearActive();
    /// The largest valid inventory content of this layout, in bytes.
    std::size_t LargestRecords() const;
    bool ReadRecords(std::span<const std::uint8_t> bytes, int expectedRemaining, std::vector<std::vector<int>>& stacks,
                     std::vector<int>& active) const;
    static std::uint64_t Key(engine::Vector2Int grid);

    std::vector<MineCellSeed> _cells;
    float _pitch;
    float _rise;
    int _initialCoins;
    std::string _layoutId;
    std::vector<std::vector<int>> _stock;
    std::vector<int> _neighbours;
    std::unordered_map<std::uint64_t, int> _spatial;
    /// The relaxation queue as a ring over one slot per cell (a cell is queued at most once).
    std::vector<int> _active;
    int _activeHead = 0;
    int _activeCount = 0;
    std::vector<char> _queued;
    std::vector<int> _dirty;
    std::vector<char> _isDirty;
    int _remaining = 0;
    int _revision = 0;
    int _lastCellsStepped = 0;
};

} // namespace velmora
