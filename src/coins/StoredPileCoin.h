#pragma once

#include <cstdint>

namespace velmora {

/// One element of a pile column's coin buffer: the id of a coin lying in that column.
struct StoredPileCoin {
    std::int32_t Id = 0;
};

} // namespace velmora
