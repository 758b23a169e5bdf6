#pragma once

#include "engine/render/PropertySheet.h"

#include <memory>
#include <span>
#include <string_view>

namespace engine {

/// Property values that override a material's for one renderer (or one of its material slots) or one draw,
/// without copying the material. Renderers and draws keep a copy of the block they are given.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetColor(std::string_view name, const Color& value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetBuffer(std::string_view name, std::shared_ptr<GraphicsBuffer> buffer);
    void SetVectorArray(std::string_view name, std::span<const Vector4> values);

    /// The value set in this block, or zero (nullptr for textures) when none is.
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    void Clear() { _properties.Clear(); }
    bool IsEmpty() const { return _properties.Empty(); }
    const PropertySheet& Properties() const { return _properties; }

private:
    PropertySheet _properties;
};

} // namespace engine
