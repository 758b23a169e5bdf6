#pragma once

#include <cstddef>
#include <vector>

namespace velmora {

/// A first-in, first-out queue of a pool's idle coins over storage sized once for every coin, so taking and
/// returning coins never allocates. Holds at most the number of coins it was filled with.
template <class Coin> class CoinQueue {
public:
    /// Empties the queue and makes room for `capacity` coins.
    void Reset(std::size_t capacity) {
        _ring.assign(capacity, nullptr);
        _head = 0;
        _count = 0;
    }
    /// Appends a coin; a coin beyond the capacity is ignored.
    void Push(Coin* coin) {
        if (_count == _ring.size()) {
            return;
        }
        _ring[(_head + _count) % _ring.size()] = coin;
        ++_count;
    }
    /// Takes the oldest coin; null when empty.
    Coin* Pop() {
        if (_count == 0) {
            return nullptr;
        }
        Coin* coin = _ring[_head];
        _head = (_head + 1) % _ring.size();
        --_count;
        return coin;
    }
    std::size_t Count() const { return _count; }

private:
    std::vector<Coin*> _ring;
    std::size_t _head = 0;
    std::size_t _count = 0;
};

} // namespace velmora
