/*
 * Keeps the mine's coins as stacks of ids on a sparse grid and lets steep stacks slide into their
 * neighbours. The constructor deals the stock and records a fingerprint of the layout. From then
 * on coins only move between stacks in `Step` or leave through `ExtractTop`. Both report through
 * `Change`, which marks the cell for `TakeDirtyCells` and queues it and its neighbours for the
 * next steps. `_remaining` must match the number of stacked ids, which `ValidateInventory` checks.
 */
#include "mine/MinePileModel.h"

#include "engine/io/Base64.h"
#include "engine/io/Sha256.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace velmora {

namespace {

constexpr const char* InvalidLayout = "Invalid Mine layout or inventory.";
constexpr const char* InvalidCell = "Invalid or overlapping Mine support cell.";

// Copies the four bytes as they lie in memory, so floats enter the fingerprint bit for bit,
// without any rounding through text.
template <class T> void AppendLittleEndian(std::string& bytes, T value) {
    static_assert(sizeof(T) == 4);
    char raw[4];
    std::memcpy(raw, &value, 4);
    bytes.append(raw, 4);
}

bool IsFinite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The fraction of a coin that a cell's share lost when it was rounded down.
struct Remainder {
    int cell;
    double fraction;
};

} // namespace

MinePileModel::MinePileModel(std::vector<MineCellSeed> cells, float pitch, float rise, int initialCoins)
    : _cells(std::move(cells)), _pitch(pitch), _rise(rise), _initialCoins(initialCoins) {
    // The negated comparisons also reject NaN, which `rise <= 0.0f` would let through.
    if (_cells.empty() || initialCoins < 1 || initialCoins > CoinGoal || !(rise > 0.0f) || !(pitch >= 0.05f)) {
        throw std::invalid_argument(InvalidLayout);
    }
    const int count = static_cast<int>(_cells.size());
    _remaining = initialCoins;
    _stock.resize(count);
    _queued.assign(count, 0);
    _isDirty.assign(count, 0);
    // The queue is a ring with one slot per cell. That is enough because `_queued` admits a cell
    // only once at a time.
    _active.assign(count, 0);
    _neighbours.assign(static_cast<std::size_t>(count) * 8, -1);
    _spatial.reserve(static_cast<std::size_t>(count) * 2);

    long long looseTotal = 0;
    double weightSum = 0.0;
    for (int i = 0; i < count; ++i) {
        const MineCellSeed& cell = _cells[i];
        // Two seeds on the same grid position fail at `emplace`, so the map holds exactly one
        // index for each position.
        if (!std::isfinite(cell.Floor) || !std::isfinite(cell.Weight) || cell.Weight < 0.0f || cell.LooseCoins < 0 ||
            cell.LooseCoins > initialCoins || !IsFinite(cell.Normal) || !_spatial.emplace(Key(cell.Grid), i).second) {
            throw std::invalid_argument(InvalidCell);
        }
        looseTotal += cell.LooseCoins;
        if (looseTotal > initialCoins) {
            throw std::invalid_argument("Loose stock exceeds the Mine inventory.");
        }
        weightSum += static_cast<double>(cell.Weight);
    }
    // Loose coins stay on their own cells; only the rest is spread by weight, and that needs a
    // positive weight somewhere.
    const int spread = initialCoins - static_cast<int>(looseTotal);
    if (spread != 0 && !(weightSum > 0.0)) {
        throw std::invalid_argument("Mine deposits have no initial stock.");
    }

    std::vector<int> stock(count);
    std::vector<Remainder> remainders;
    long long dealt = 0;
    // Each cell first gets the whole part of its share. Ten coins over three equal weights give
    // shares of 3.33, so 3 each and one left over. Neighbours are looked up here because
    // `_spatial` is complete only after the first loop.
    for (int i = 0; i < count; ++i) {
        const MineCellSeed& cell = _cells[i];
        // The product stays in single precision and only the division is widened, so the shares (and with them the
        // layout fingerprint) are the same on every build.
        const float product = cell.Weight * static_cast<float>(spread);
        const double share = weightSum == 0.0 ? 0.0 : static_cast<double>(product) / weightSum;
        const double whole = std::floor(share);
        stock[i] = static_cast<int>(whole) + cell.LooseCoins;
        dealt += stock[i];
        if (cell.Weight > 0.0f) {
            remainders.push_back({i, share - whole});
        }
        for (int k = 0; k < 8; ++k) {
            const auto found = _spatial.find(Key(cell.Grid + Directions[k]));
            _neighbours[static_cast<std::size_t>(i) * 8 + k] = found == _spatial.end() ? -1 : found->second;
        }
    }
    const long long leftover = initialCoins - dealt;
    // The largest fractions receive the leftover coins first, and the stable sort settles ties by
    // cell order, so the example ends as 4, 3, 3. Cells of zero weight are not in the list and
    // gain nothing.
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const Remainder& a, const Remainder& b) { return a.fraction > b.fraction; });
    for (long long k = 0; k < leftover && !remainders.empty(); ++k) {
        ++stock[remainders[static_cast<std::size_t>(k % static_cast<long long>(remainders.size()))].cell];
    }

    // Ids run on from cell to cell and from bottom to top, so 4, 3, 3 become 0 to 3, 4 to 6 and 7
    // to 9. The eight spare slots match the most that one slide can bring in.
    int next = 0;
    for (int i = 0; i < count; ++i) {
        std::vector<int>& stack = _stock[i];
        stack.reserve(static_cast<std::size_t>(stock[i]) + 8);
        for (int n = 0; n < stock[i]; ++n) {
            stack.push_back(next++);
        }
        // With all cells queued and dirty, the first steps examine the whole pile and the first
        // `TakeDirtyCells` returns every cell.
        Wake(i);
        MarkDirty(i);
    }

    // Twelve bytes of header and 28 per cell. The stock hashed is the dealt one, before any
    // sliding, so the id stays fixed during play. Changing the order or width of a field changes
    // the id of every layout.
    std::string layout;
    layout.reserve(12 + 28 * _cells.size());
    AppendLittleEndian(layout, _pitch);
    AppendLittleEndian(layout, _rise);
    AppendLittleEndian(layout, static_cast<std::int32_t>(_initialCoins));
    for (int i = 0; i < count; ++i) {
        const MineCellSeed& cell = _cells[i];
        AppendLittleEndian(layout, static_cast<std::int32_t>(cell.Grid.x));
        AppendLittleEndian(layout, static_cast<std::int32_t>(cell.Grid.y));
        AppendLittleEndian(layout, cell.Floor);
        AppendLittleEndian(layout, static_cast<std::int32_t>(stock[i]));
        AppendLittleEndian(layout, cell.Normal.x);
        AppendLittleEndian(layout, cell.Normal.y);
        AppendLittleEndian(layout, cell.Normal.z);
    }
    const auto digest = engine::Sha256::Digest(layout);
    _layoutId = engine::Base64::Encode(digest);
}

// Going through 32-bit unsigned values keeps a negative y from spilling its sign into the half
// that holds x: (1, -1) becomes 0x00000001FFFFFFFF.
std::uint64_t MinePileModel::Key(engine::Vector2Int grid) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(grid.x)) << 32) | static_cast<std::uint32_t>(grid.y);
}

engine::Vector3 MinePileModel::Center(int cell) const {
    const MineCellSeed& seed = _cells[cell];
    return {_pitch * static_cast<float>(seed.Grid.x), seed.Floor, _pitch * static_cast<float>(seed.Grid.y)};
}

bool MinePileModel::TryCell(engine::Vector2Int grid, int& cell) const {
    const auto found = _spatial.find(Key(grid));
    if (found == _spatial.end()) {
        cell = -1;
        return false;
    }
    cell = found->second;
    return true;
}

// Picks the nearest cell position and ignores height. In the default rounding mode halves go to
// the even number: at pitch 0.5, an x of 1.25 gives 2.5 and thus 2.
engine::Vector2Int MinePileModel::Grid(const engine::Vector3& position) const {
    const float x = position.x / _pitch;
    const float z = position.z / _pitch;
    return {static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(z))};
}

// Each step can be undone, so different inputs never share a result; zero maps to zero.
std::uint32_t MinePileModel::Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Uses the low 16 bits, so the same value gives the same result, and both 0 and 1 can occur.
float MinePileModel::UnitRandom(std::uint32_t value) {
    return static_cast<float>(Hash(value) & 0xFFFFu) / 65535.0f;
}

// Does not test for a full ring; callers go through `Wake`, whose flag prevents duplicates.
void MinePileModel::PushActive(int cell) {
    const int count = static_cast<int>(_active.size());
    _active[(_activeHead + _activeCount) % count] = cell;
    ++_activeCount;
}

// Needs a non-empty queue and leaves `_queued` set, so the caller must clear the flag.
int MinePileModel::PopActive() {
    const int cell = _active[_activeHead];
    _activeHead = (_activeHead + 1) % static_cast<int>(_active.size());
    --_activeCount;
    return cell;
}

// The flags are cleared along with the entries; a cell whose flag stayed set could never be queued
// again.
void MinePileModel::ClearActive() {
    for (int i = 0; i < _activeCount; ++i) {
        _queued[_active[(_activeHead + i) % static_cast<int>(_active.size())]] = 0;
    }
    _activeHead = 0;
    _activeCount = 0;
}

// Accepts -1, so `Change` can pass missing neighbours without testing them.
void MinePileModel::Wake(int cell) {
    if (cell < 0 || _queued[cell] != 0) {
        return;
    }
    _queued[cell] = 1;
    PushActive(cell);
}

void MinePileModel::MarkDirty(int cell) {
    if (_isDirty[cell] == 0) {
        _isDirty[cell] = 1;
        _dirty.push_back(cell);
    }
}

// The neighbours are woken because a new height here can make a slope next to it too steep. Only
// this cell is dirty, since only its stack changed.
void MinePileModel::Change(int cell) {
    MarkDirty(cell);
    Wake(cell);
    for (int k = 0; k < 8; ++k) {
        Wake(Neighbour(cell, k));
    }
}

void MinePileModel::Step(int cellBudget) {
    _lastCellsStepped = 0;
    // The count is fixed before the loop, so cells woken by a slide wait for a later call and one
    // step cannot run on without end. A negative budget counts as zero.
    const int n = std::min(std::max(0, cellBudget), _activeCount);
    bool moved = false;
    constexpr float Diagonal = 1.4142135f;
    for (int i = 0; i < n; ++i) {
        const int c = PopActive();
        // Cleared before the slides, so that `Change` can queue this cell again if it moves coins.
        _queued[c] = 0;
        ++_lastCellsStepped;
        for (int k = 0; k < 8; ++k) {
            const int b = Neighbour(c, k);
            if (b < 0 || _stock[c].empty()) {
                continue;
            }
            // Heights are read again for each neighbour, because an earlier slide in this loop may
            // have lowered the stack.
            const float hc = Height(c);
            const float hb = Height(b);
            if (hc < _cells[b].Floor + _rise) {
                continue;
            }
            const float d = k < 4 ? 1.0f : Diagonal;
            // The slope may drop 0.64 of the distance plus one rise before coins move. With pitch
            // 0.1, rise 0.01 and a straight neighbour 0.15 lower, the excess is 0.15 - 0.064 -
            // 0.01 = 0.076. Divided by two rises that is 3.8, so 3 coins slide. A slide is also
            // limited to 8 coins and to what the stack holds.
            const float excess = (hc - hb) + (d * _pitch) * -0.64f - _rise;
            int m = static_cast<int>(std::floor(excess / (_rise + _rise)));
            m = std::min(m, 8);
            m = std::min(m, Count(c));
            if (m < 1) {
                continue;
            }
            std::vector<int>& from = _stock[c];
            std::vector<int>& to = _stock[b];
            // Coins go over one by one from the top, so they arrive in reverse order and no id is
            // lost or copied.
            for (int j = 0; j < m; ++j) {
                to.push_back(from.back());
                from.pop_back();
            }
            moved = true;
            Change(c);
            Change(b);
        }
    }
    if (moved) {
        ++_revision;
    }
}

// Each step covers the whole queue as it stands. It ends when nothing is queued or the limit is
// reached, so a pile may still be moving after a small limit.
void MinePileModel::Settle(int maximumSteps) {
    for (int steps = 0; steps < maximumSteps && _activeCount > 0; ++steps) {
        Step(static_cast<int>(_cells.size()));
    }
}

// Replaces the contents of `destination` and resets the flags, so each change is handed out once
// and the next change lists its cell anew.
void MinePileModel::TakeDirtyCells(std::vector<int>& destination) {
    destination.clear();
    destination.insert(destination.end(), _dirty.begin(), _dirty.end());
    for (const int cell : _dirty) {
        _isDirty[cell] = 0;
    }
    _dirty.clear();
}

// On failure `coin` holds id 0 and an all-zero rotation, and 0 is also a real id, so callers must
// go by the return value.
bool MinePileModel::ExtractTop(int cell, MineCoinPose& coin) {
    coin = MineCoinPose{0, engine::Vec3::Zero, engine::Quaternion{0.0f, 0.0f, 0.0f, 0.0f}};
    if (cell < 0 || cell >= static_cast<int>(_cells.size()) || _stock[cell].empty()) {
        return false;
    }
    // The pose is read while the coin is still on the stack; after the pop, depth 0 would mean the
    // coin beneath.
    coin = Pose(cell, 0);
    _stock[cell].pop_back();
    --_remaining;
    ++_revision;
    Change(cell);
    return true;
}

// Each id must lie in range and appear once, and the total must equal `_remaining`. Extracted
// coins are simply absent. It walks all stacks and allocates one byte per initial coin.
void MinePileModel::ValidateInventory() const {
    std::vector<char> seen(static_cast<std::size_t>(_initialCoins), 0);
    long long found = 0;
    for (const std::vector<int>& stack : _stock) {
        for (const int id : stack) {
            if (id < 0 || id >= _initialCoins || seen[id] != 0) {
                throw std::runtime_error("Invalid or duplicated Mine coin identity.");
            }
            seen[id] = 1;
            ++found;
        }
    }
    if (found != _remaining) {
        throw std::runtime_error("Mine coin conservation failed.");
    }
}

} // namespace velmora
