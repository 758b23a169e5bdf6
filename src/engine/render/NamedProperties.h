#pragma once

#include "engine/render/PropertySheet.h"

#include <memory>
#include <span>
#include <string_view>

namespace engine {

/// Shader property values set by name ("_BaseColor"), over a PropertySheet keyed by property id. Materials and
/// property blocks share it; each adds its own reads (a material falls back to its shader's defaults).
class NamedProperties {
public:
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetColor(std::string_view name, const Color& value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    /// A null texture clears the value (the shader's default texture shows).
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetBuffer(std::string_view name, std::shared_ptr<GraphicsBuffer> buffer);
    void SetVectorArray(std::string_view name, std::span<const Vector4> values);

    const PropertySheet& Properties() const { return _properties; }

protected:
    PropertySheet _properties;
};

} // namespace engine
