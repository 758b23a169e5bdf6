#pragma once

#include "engine/render/PropertySheet.h"

#include <string>
#include <vector>

namespace engine {

/// Blend factors; the numbers are the ones materials store in their "_SrcBlend" / "_DstBlend" floats.
enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

/// Which triangle faces are skipped; stored in "_Cull" floats.
enum class CullMode : int { Off = 0, Front = 1, Back = 2 };

/// Depth comparison; stored in "_ZTest" floats.
enum class CompareFunction : int {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

/// Standard render queues: lower queues draw first; from `Transparent` on, draws are sorted back to front.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
/// The first queue drawn as transparent.
inline constexpr int GeometryLast = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

/// A render-state number fixed by the shader, or read from a material float (`propertyId` 0 or more) with
/// `value` as the fallback.
struct ShaderStateValue {
    int value = 0;
    int propertyId = -1;
};

/// The fixed-function state a shader asks for.
struct ShaderRenderState {
    int queue = RenderQueue::Geometry;
    ShaderStateValue sourceBlend{static_cast<int>(BlendFactor::One)};
    ShaderStateValue destinationBlend{static_cast<int>(BlendFactor::Zero)};
    ShaderStateValue depthWrite{1};
    ShaderStateValue depthTest{static_cast<int>(CompareFunction::LessEqual)};
    ShaderStateValue cull{static_cast<int>(CullMode::Back)};
};

/// A property a shader declares, with its default.
struct ShaderProperty {
    int id = -1;
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    /// Float in x; colour or vector in all four.
    Vector4 defaultValue{0.0f};
    /// For textures: "white", "black", "gray" or "bump".
    std::string defaultTexture = "white";
};

/// GLSL text of a shader file split by stage. `...Line` is the file line each part starts on (for error messages).
struct ShaderStages {
    std::string common;
    std::string vertex;
    std::string fragment;
    int commonLine = 1;
    int vertexLine = 1;
    int fragmentLine = 1;
};

/// A compute kernel: the function that runs per thread and its thread-group size.
struct ComputeKernel {
    std::string name;
    int groupSizeX = 1;
    int groupSizeY = 1;
    int groupSizeZ = 1;
};

} // namespace engine
