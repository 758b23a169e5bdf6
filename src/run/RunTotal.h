#pragma once

#include "engine/io/Json.h"

#include <cstdint>
#include <string>

namespace velmora {

/// One row of a lifetime ledger: the coins a run has banked over all its vaults. Fields in order: id, banked.
struct RunTotal {
    /// Run id, 1 to 160 characters.
    std::string id{};
    /// Completed vaults x 1,000,000 + the coins banked in the current vault.
    std::int64_t banked = 0;
};

VELMORA_JSON_RECORD(RunTotal, id, banked)

} // namespace velmora
