#pragma once

#include "engine/render/NamedProperties.h"

#include <memory>
#include <span>
#include <string_view>

namespace engine {

/// Property values that override a material's for one renderer (or one of its material slots) or one draw,
/// without copying the material. Renderers and draws keep a copy of the block they are given.
class MaterialPropertyBlock : public NamedProperties {
public:
    /// The value set in this block, or zero (nullptr for textures) when none is.
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    void Clear() { _properties.Clear(); }
    bool IsEmpty() const { return _properties.Empty(); }
};

} // namespace engine
