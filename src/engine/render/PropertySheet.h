#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace engine {

class GraphicsBuffer;
class Texture;

/// The kinds of value a shader property holds.
enum class ShaderPropertyType : int {
    Float = 0,
    Int = 1,
    Color = 2,
    Vector = 3,
    Matrix = 4,
    Texture = 5,
    Buffer = 6,
    VectorArray = 7,
};

/// One value of a shader property. Floats sit in `vector.x`, colours as (r, g, b, a) in `vector`.
struct ShaderPropertyValue {
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 vector{0.0f};
    int integer = 0;
    Matrix4x4 matrix{1.0f};
    std::shared_ptr<Texture> texture;
    std::shared_ptr<GraphicsBuffer> buffer;
    std::vector<Vector4> array;
};

/// Shader property values keyed by `ShaderPropertyId`: the storage behind materials, property blocks and the
/// global shader values. Setting a value replaces any earlier value of that id, whatever its kind.
class PropertySheet {
public:
    void SetFloat(int id, float value);
    void SetInt(int id, int value);
    void SetColor(int id, const Color& value);
    void SetVector(int id, const Vector4& value);
    void SetMatrix(int id, const Matrix4x4& value);
    /// A null texture removes the value, so the shader's default shows again.
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    /// A null buffer removes the value.
    void SetBuffer(int id, std::shared_ptr<GraphicsBuffer> buffer);
    void SetVectorArray(int id, std::span<const Vector4> values);
    /// Sets every value of `top` here, replacing values of the same ids.
    void Overlay(const PropertySheet& top);
    void Remove(int id);
    void Clear();

    /// The value of `id`, or nullptr when none is set.
    const ShaderPropertyValue* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    bool Empty() const { return _values.empty(); }
    /// Values in increasing id order.
    const std::vector<std::pair<int, ShaderPropertyValue>>& Values() const { return _values; }
    /// Grows with every change; lets the device skip re-reading unchanged sheets.
    std::uint64_t Revision() const { return _revision; }

private:
    ShaderPropertyValue& Slot(int id, ShaderPropertyType type);

    std::vector<std::pair<int, ShaderPropertyValue>> _values;
    std::uint64_t _revision = 0;
};

} // namespace engine
