/*
 * Edits the per-column coin buffers and keeps the change record in step. Inserting and removing go
 * through `MarkChanged`, which lists a column once and stamps it with the running change count.
 * `ClearChanged` empties the list but leaves the stamps, so `ChangedAt` still answers afterwards.
 */
#include "coins/CoinColumnStore.h"

#include "engine/core/Assert.h"

namespace velmora {

CoinColumnStore::CoinColumnStore(int columns)
    : _columns(static_cast<std::size_t>(columns)), _changed(static_cast<std::size_t>(columns), 0),
      _changedAt(static_cast<std::size_t>(columns), 0) {}

void CoinColumnStore::Dispose() {
    _columns = {};
    _changed = {};
    _changedList = {};
    _changedAt = {};
    _created = false;
}

void CoinColumnStore::MarkAllChanged() {
    for (int column = 0; column < ColumnCount(); ++column) {
        MarkChanged(column);
    }
}

// Resets just the flags named in the list, so the cost follows the number of changed columns. The
// list must be emptied last, as it tells which flags are set.
void CoinColumnStore::ClearChanged() {
    for (const int column : _changedList) {
        _changed[static_cast<std::size_t>(column)] = 0;
    }
    _changedList.clear();
}

void CoinColumnStore::Reserve(int column, int capacity) {
    _columns[column].reserve(static_cast<std::size_t>(capacity));
}

void CoinColumnStore::Insert(int column, int index, StoredPileCoin coin) {
    MarkChanged(column);
    auto& coins = _columns[column];
    VELMORA_ASSERT(index >= 0 && index <= static_cast<int>(coins.size()), "Coin insert position outside its column");
    coins.insert(coins.begin() + index, coin);
}

// The coin is copied out first, because erasing moves the coins above it into its slot.
StoredPileCoin CoinColumnStore::RemoveAt(int column, int index) {
    MarkChanged(column);
    auto& coins = _columns[column];
    VELMORA_ASSERT(index >= 0 && index < static_cast<int>(coins.size()), "Coin removal outside its column");
    const StoredPileCoin coin = coins[static_cast<std::size_t>(index)];
    coins.erase(coins.begin() + index);
    return coin;
}

// A `count` of 0 removes nothing but still marks the column as changed.
void CoinColumnStore::RemoveRange(int column, int index, int count) {
    MarkChanged(column);
    auto& coins = _columns[column];
    VELMORA_ASSERT(index >= 0 && count >= 0 && index + count <= static_cast<int>(coins.size()),
                   "Coin range outside its column");
    coins.erase(coins.begin() + index, coins.begin() + index + count);
}

} // namespace velmora
