#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

namespace velmora {

/// The row of `table` at the index that the enumeration value `id` names, or null when it lies outside the table.
template <class Row, class Id>
requires std::is_enum_v<Id>
const Row* RowAt(std::span<const Row> table, Id id) {
    const auto index = static_cast<std::int64_t>(id);
    if (index < 0 || index >= static_cast<std::int64_t>(table.size())) {
        return nullptr;
    }
    return &table[static_cast<std::size_t>(index)];
}

} // namespace velmora
