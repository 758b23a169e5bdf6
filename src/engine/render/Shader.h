#pragma once

#include "engine/render/PropertySheet.h"
#include "engine/render/ShaderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A graphics shader: GLSL 4.50 vertex and fragment stages with the render state, properties and keywords its
/// file declares (see ShaderSourceParser.h for the file layout). Shared by the materials made from it; compiled by
/// the device on first use, one variant per set of enabled keywords.
///
/// Built-in shaders: "Velmora/Lit" (base colour and map, metallic, smoothness, emission, receives shadows),
/// "Velmora/Unlit/Color", "Velmora/Unlit/Transparent" (alpha blended) and "Velmora/Unlit/HDR" (colour times an
/// intensity that may exceed 1, for bloom).
class Shader {
public:
    /// Parses a shader file's text. Returns nullptr and logs a warning naming the line when the text is malformed.
    static std::shared_ptr<Shader> FromSource(std::string name, std::string_view source);
    /// The shader "Name" from "Resources/Shaders/Name.glsl" (cached); nullptr when it is missing, with one warning per
    /// name that lists the resource folders searched.
    static std::shared_ptr<Shader> Find(const std::string& name);

    const std::string& Name() const { return _name; }
    const ShaderRenderState& RenderState() const { return _state; }
    int RenderQueue() const { return _state.queue; }
    const std::vector<ShaderProperty>& Properties() const { return _properties; }
    /// The declared property with this id, or nullptr.
    const ShaderProperty* FindProperty(int id) const;
    /// Keywords the file declares (materials may enable others; they simply become #defines).
    const std::vector<std::string>& Keywords() const { return _keywords; }
    const ShaderStages& Stages() const { return _stages; }

    /// True when the device can compile and link the shader (the null renderer accepts every shader).
    bool IsSupported() const;

    /// Identity of the shader's compiled programs on the device.
    std::uint64_t GpuId() const { return _gpuId; }

    /// Values every shader sees for properties that neither the draw's property block nor its material sets.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalInt(std::string_view name, int value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
    static void SetGlobalBuffer(std::string_view name, std::shared_ptr<GraphicsBuffer> buffer);
    static const PropertySheet& Globals();
    /// Forgets every global value and which shaders were reported missing (start-up hooks and tests).
    static void ResetGlobals();

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

private:
    Shader() = default;

    std::string _name;
    ShaderRenderState _state;
    std::vector<ShaderProperty> _properties;
    std::vector<std::string> _keywords;
    ShaderStages _stages;
    std::uint64_t _gpuId = 0;
};

} // namespace engine
