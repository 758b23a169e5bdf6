#pragma once

#include <cstdint>
#include <string>

namespace velmora {

/// A branch of an authored skill tree. Fields in order: name, rootId.
struct SkillTreeBranch {
    std::string name{};
    /// Id of the branch's root node.
    std::int32_t rootId = 0;
};

} // namespace velmora
