#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Interned names of shader properties ("_BaseColor"): every name maps to one small integer for the life of the
/// process, so materials and property blocks look values up by number.
class ShaderPropertyId {
public:
    /// The id of `name`, made on first use. Ids start at 0 and never change.
    static int Of(std::string_view name);
    /// The name of an id made by Of; throws std::out_of_range for any other number.
    static const std::string& NameOf(int id);
};

} // namespace engine
