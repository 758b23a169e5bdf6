// The inventory text of the mine's run save: Base64 (standard, padded) of a gzip stream of little-endian records:
//   int32 magic 0x4D494E45, int32 version 1,
//   layout id: unsigned LEB128 byte count, then its UTF-8 bytes,
//   int32 remaining, int32 cell count,
//   for every cell in index order: int32 n, then n int32 identities bottom to top,
//   int32 queue length, then that many int32 cell indices, front of the queue first.
// Nothing follows the last record.
#include "mine/MinePileModel.h"

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <cstring>

namespace velmora {

namespace {

// Bytes are appended by growing the vector and copying into the new room: GCC 12 at -O3 misreads inserts of a
// few bytes as overflowing writes.
void WriteBytes(std::vector<std::uint8_t>& bytes, const void* data, std::size_t count) {
    const std::size_t at = bytes.size();
    bytes.resize(at + count);
    std::memcpy(bytes.data() + at, data, count);
}

void WriteInt(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    WriteBytes(bytes, &value, 4);
}

std::size_t Leb128Length(std::size_t value) {
    std::size_t length = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++length;
    }
    return length;
}

/// Reads the records front to back; every read past the end fails.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    bool Int(std::int32_t& value) {
        if (_bytes.size() - _offset < 4) {
            return false;
        }
        std::memcpy(&value, _bytes.data() + _offset, 4);
        _offset += 4;
        return true;
    }

    bool Text(std::string& text) {
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (_offset >= _bytes.size() || shift > 28) {
                return false;
            }
            const std::uint8_t byte = _bytes[_offset++];
            length |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                break;
            }
        }
        if (_bytes.size() - _offset < length) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(_bytes.data() + _offset), static_cast<std::size_t>(length));
        _offset += static_cast<std::size_t>(length);
        return true;
    }

    bool AtEnd() const { return _offset == _bytes.size(); }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _offset = 0;
};

} // namespace

std::vector<std::uint8_t> MinePileModel::CaptureRecords() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(LargestRecords());
    WriteInt(bytes, Magic);
    WriteInt(bytes, Version);
    std::size_t length = _layoutId.size();
    do {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        bytes.push_back(length != 0 ? static_cast<std::uint8_t>(group | 0x80) : group);
    } while (length != 0);
    WriteBytes(bytes, _layoutId.data(), _layoutId.size());
    WriteInt(bytes, _remaining);
    WriteInt(bytes, static_cast<std::int32_t>(_cells.size()));
    static_assert(sizeof(int) == 4, "coin identities are written as 32-bit records");
    for (const std::vector<int>& stack : _stock) {
        WriteInt(bytes, static_cast<std::int32_t>(stack.size()));
        // A stack's identities are its records as they lie in memory (the records are little-endian, as the host).
        WriteBytes(bytes, stack.data(), 4 * stack.size());
    }
    WriteInt(bytes, _activeCount);
    for (int i = 0; i < _activeCount; ++i) {
        WriteInt(bytes, _active[(_activeHead + i) % static_cast<int>(_active.size())]);
    }
    return bytes;
}

std::string MinePileModel::EncodeInventory(std::span<const std::uint8_t> records) {
    return engine::Base64::Encode(engine::Gzip::Compress(records));
}

std::string MinePileModel::Capture() const {
    return EncodeInventory(CaptureRecords());
}

std::size_t MinePileModel::LargestRecords() const {
    const std::size_t cells = _cells.size();
    return 8 + Leb128Length(_layoutId.size()) + _layoutId.size() + 8 + 4 * cells +
           4 * static_cast<std::size_t>(_initialCoins) + 4 + 4 * cells;
}

bool MinePileModel::ReadRecords(std::span<const std::uint8_t> bytes, int expectedRemaining,
                                std::vector<std::vector<int>>& stacks, std::vector<int>& active) const {
    RecordReader reader(bytes);
    std::int32_t magic = 0;
    std::int32_t version = 0;
    std::string layout;
    std::int32_t remaining = 0;
    std::int32_t cellCount = 0;
    if (!reader.Int(magic) || magic != Magic || !reader.Int(version) || version != Version || !reader.Text(layout) ||
        layout != _layoutId || !reader.Int(remaining) || remaining != expectedRemaining || !reader.Int(cellCount) ||
        cellCount != static_cast<std::int32_t>(_cells.size())) {
        return false;
    }
    std::vector<char> seen(static_cast<std::size_t>(_initialCoins), 0);
    stacks.resize(_cells.size());
    long long read = 0;
    for (std::vector<int>& stack : stacks) {
        std::int32_t n = 0;
        if (!reader.Int(n) || n < 0 || n > expectedRemaining - read) {
            return false;
        }
        stack.reserve(static_cast<std::size_t>(n) + 8);
        for (std::int32_t j = 0; j < n; ++j) {
            std::int32_t id = 0;
            if (!reader.Int(id) || id < 0 || id >= _initialCoins || seen[id] != 0) {
                return false;
            }
            seen[id] = 1;
            stack.push_back(id);
        }
        read += n;
    }
    std::int32_t activeCount = 0;
    if (read != expectedRemaining || !reader.Int(activeCount) || activeCount < 0 || activeCount > cellCount) {
        return false;
    }
    std::vector<char> queued(_cells.size(), 0);
    active.reserve(static_cast<std::size_t>(activeCount));
    for (std::int32_t i = 0; i < activeCount; ++i) {
        std::int32_t cell = 0;
        if (!reader.Int(cell) || cell < 0 || cell >= cellCount || queued[cell] != 0) {
            return false;
        }
        queued[cell] = 1;
        active.push_back(cell);
    }
    return reader.AtEnd();
}

bool MinePileModel::TryRestore(std::string_view encoded, int expectedRemaining) {
    if (encoded.empty() || expectedRemaining < 0 || encoded.size() > MaximumTextLength ||
        expectedRemaining > _initialCoins) {
        return false;
    }
    const auto compressed = engine::Base64::Decode(encoded);
    if (!compressed) {
        return false;
    }
    // One byte beyond the largest valid content: a longer stream stops inflating there and is refused.
    const auto records = engine::Gzip::Decompress(*compressed, LargestRecords() + 1);
    if (!records) {
        return false;
    }
    std::vector<std::vector<int>> stacks;
    std::vector<int> active;
    if (!ReadRecords(*records, expectedRemaining, stacks, active)) {
        return false;
    }
    ClearActive();
    _stock = std::move(stacks);
    for (int cell = 0; cell < static_cast<int>(_cells.size()); ++cell) {
        MarkDirty(cell);
    }
    for (const int cell : active) {
        Wake(cell);
    }
    _remaining = expectedRemaining;
    ++_revision;
    return true;
}

} // namespace velmora
