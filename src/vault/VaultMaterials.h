#pragma once

#include <memory>

namespace engine {
class Material;
struct Color;
} // namespace engine

namespace velmora {

/// Materials of the vault's machines.
class VaultMaterials {
public:
    /// A lit material called `name` of `color` and `metallic` (0..1), glowing in `emission` when one is given; null
    /// when the lit shader is missing.
    static std::shared_ptr<engine::Material> Lit(const char* name, const engine::Color& color, float metallic,
                                                 const engine::Color* emission = nullptr);
};

} // namespace velmora
