#include "coins/CoinColumnStore.h"

#include "engine/core/Assert.h"

namespace velmora {

CoinColumnStore::CoinColumnStore(int columns) : _columns(static_cast<std::size_t>(columns)) {}

void CoinColumnStore::Dispose() {
    _columns = {};
    _created = false;
}

void CoinColumnStore::Reserve(int column, int capacity) {
    _columns[column].reserve(static_cast<std::size_t>(capacity));
}

void CoinColumnStore::Insert(int column, int index, StoredPileCoin coin) {
    auto& coins = _columns[column];
    VELMORA_ASSERT(index >= 0 && index <= static_cast<int>(coins.size()), "Coin insert position outside its column");
    coins.insert(coins.begin() + index, coin);
}

StoredPileCoin CoinColumnStore::RemoveAt(int column, int index) {
    auto& coins = _columns[column];
    VELMORA_ASSERT(index >= 0 && index < static_cast<int>(coins.size()), "Coin removal outside its column");
    const StoredPileCoin coin = coins[static_cast<std::size_t>(index)];
    coins.erase(coins.begin() + index);
    return coin;
}

void CoinColumnStore::RemoveRange(int column, int index, int count) {
    auto& coins = _columns[column];
    VELMORA_ASSERT(index >= 0 && count >= 0 && index + count <= static_cast<int>(coins.size()),
                   "Coin range outside its column");
    coins.erase(coins.begin() + index, coins.begin() + index + count);
}

} // namespace velmora
