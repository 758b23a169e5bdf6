#pragma once

#include "coins/StoredPileCoin.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

/// The pile's private store of coin buffers (the "Isolated granular coin pile"): one contiguous, growable buffer of
/// `StoredPileCoin` per column. Within a column the coins lie bottom layer first and, within a layer, bottom coin
/// first, so the top coin of a layer is the last element of its segment. Inserting or removing shifts only the elements
/// above the position. The store remembers which columns changed since the pile's passes last looked, and when each
/// last changed, so that the passes can visit those alone.
class CoinColumnStore {
public:
    /// Creates `columns` empty buffers.
    explicit CoinColumnStore(int columns);

    /// Number of column buffers (0 after `Dispose`).
    int ColumnCount() const { return static_cast<int>(_columns.size()); }
    /// False after `Dispose`.
    bool IsCreated() const { return _created; }
    /// Releases every buffer; the store then holds no columns.
    void Dispose();

    /// The coins of `column`, bottom first. The view is invalidated by any change of that column. Writing through the
    /// view is not recorded as a change; it follows a `Resize` of the column, which is.
    std::span<StoredPileCoin> Column(int column) { return _columns[column]; }
    std::span<const StoredPileCoin> Column(int column) const { return _columns[column]; }
    /// Number of coins stored in `column`.
    int Length(int column) const { return static_cast<int>(_columns[column].size()); }

    /// Makes room for at least `capacity` coins in `column` without changing its contents.
    void Reserve(int column, int capacity);
    /// Appends `coin` on top of `column`.
    void Append(int column, StoredPileCoin coin) {
        MarkChanged(column);
        _columns[column].push_back(coin);
    }
    /// Inserts `coin` at `index` (0 .. length) of `column`, shifting the elements above it up.
    void Insert(int column, int index, StoredPileCoin coin);
    /// Removes and returns the element at `index` of `column`, shifting the elements above it down.
    StoredPileCoin RemoveAt(int column, int index);
    /// Removes `count` elements starting at `index` of `column`.
    void RemoveRange(int column, int index, int count);
    /// Cuts `column` to `length` elements or extends it with zero ids, keeping its first elements.
    void Resize(int column, int length) {
        MarkChanged(column);
        _columns[column].resize(static_cast<std::size_t>(length));
    }

    /// The columns changed since the last `ClearChanged`, each once, in the order of their first change. Every
    /// operation above that changes a column records it.
    std::span<const int> ChangedColumns() const { return _changedList; }
    /// Records a change of `column` that its buffer does not show (its coins were shared out between its layers
    /// anew).
    void MarkChanged(int column) {
        _changedAt[static_cast<std::size_t>(column)] = ++_changes;
        if (_changed[static_cast<std::size_t>(column)] == 0) {
            _changed[static_cast<std::size_t>(column)] = 1;
            _changedList.push_back(column);
        }
    }
    /// Records every column as changed.
    void MarkAllChanged();
    /// The number of changes recorded so far, the last one included.
    std::uint64_t Changes() const { return _changes; }
    /// The value of `Changes` right after the last change of `column`; 0 while it never changed.
    std::uint64_t ChangedAt(int column) const { return _changedAt[static_cast<std::size_t>(column)]; }
    /// Forgets the recorded changes.
    void ClearChanged();

private:
    std::vector<std::vector<StoredPileCoin>> _columns;
    std::vector<std::uint8_t> _changed;
    std::vector<int> _changedList;
    std::vector<std::uint64_t> _changedAt;
    std::uint64_t _changes = 0;
    bool _created = true;
};

} // namespace velmora
