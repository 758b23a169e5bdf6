#pragma once

#include <cstdint>
#include <vector>

namespace velmora::test {

/// A node of a finished catalog order: id and name.
struct NamedNode {
    std::int32_t id;
    const char* name;
};

/// The 238 nodes of the v1.2 catalog in table order.
extern const std::vector<NamedNode> V12Order;
/// Branch 6 of the v1.0 catalog (root and three carded chute lanes), as the design lists it.
extern const std::vector<NamedNode> V10ChuteBranch;
/// The six chute lane fillers that end the v1.0 catalog.
extern const std::vector<NamedNode> V10ChuteFillers;

} // namespace velmora::test
