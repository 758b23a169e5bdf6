#pragma once

// Engine-internal: the back end the renderer drives. Two implementations share this interface: the OpenGL 4.5
// device (gl/GlDevice) and the null device for headless runs and tests, which accepts every call and draws
// nothing. Public render types never expose it.

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class ComputeShader;
class GraphicsBuffer;
class Material;
class Mesh;
class PropertySheet;
class RenderTexture;
class Shader;
class Texture;

/// A rectangle of whole pixels, origin at the bottom-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// Where the device keeps one draw's per-instance data: in its own instance memory (`buffer`), or in a graphics
/// buffer the caller keeps (`source`, not null).
struct InstanceSpan {
    std::uint32_t buffer = 0;
    std::size_t offsetBytes = 0;
    int count = 0;
    const GraphicsBuffer* source = nullptr;
};

/// Room for `count` instances that the caller fills before issuing draws that use the spans. `colors` is null
/// when no colours were asked for.
struct InstanceBlock {
    Matrix4x4* matrices = nullptr;
    Vector4* colors = nullptr;
    InstanceSpan matrixSpan;
    InstanceSpan colorSpan;
};

/// One draw: a sub-mesh with a material, per-instance data (or indirect arguments), and overriding properties.
struct DrawCall {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    /// Overrides of the material's values (renderer or draw property block); may be null.
    const PropertySheet* properties = nullptr;
    InstanceSpan matrices;
    /// Count 0: every instance is white.
    InstanceSpan colors;
    bool receiveShadows = true;
    /// Indirect draws read their arguments (IndirectDrawIndexedArgs) here and their instances from buffers
    /// their shader binds; `matrices` is then unused.
    const GraphicsBuffer* indirectArguments = nullptr;
    std::size_t indirectOffsetBytes = 0;
};

/// The target of a pass and what to clear in it. A null target is the window's back buffer. A colour target
/// without a depth buffer of its own may borrow `depthTarget`'s (a Depth-format target that shaders can then
/// sample).
struct PassTarget {
    const RenderTexture* target = nullptr;
    const RenderTexture* depthTarget = nullptr;
    PixelRect viewport;
    bool clearColor = false;
    Color clearValue = Color::Clear;
    bool clearDepth = false;
};

/// Per-camera shader constants (std140 block "VelmoraCamera", binding 0).
struct CameraConstants {
    Matrix4x4 worldToView{1.0f};
    Matrix4x4 viewToClip{1.0f};
    Matrix4x4 worldToClip{1.0f};
    Matrix4x4 clipToWorld{1.0f};
    Vector4 cameraPosition{0.0f};
    Vector4 cameraForward{0.0f, 0.0f, 1.0f, 0.0f};
    Vector4 cameraRight{1.0f, 0.0f, 0.0f, 0.0f};
    Vector4 cameraUp{0.0f, 1.0f, 0.0f, 0.0f};
    /// Target width and height in pixels, and their reciprocals.
    Vector4 screenParams{1.0f};
    /// Scaled time, scaled delta time, unscaled time, frame count.
    Vector4 time{0.0f};
    /// Near and far clip distances.
    Vector4 clipPlanes{0.3f, 1000.0f, 0.0f, 0.0f};
};

inline constexpr int MaxAdditionalLights = 8;
inline constexpr int MaxShadowCascades = 4;

/// Per-camera lighting, shadow and fog constants (std140 block "VelmoraLighting", binding 1).
struct LightingConstants {
    Vector4 ambientColor{0.0f};
    /// xyz: unit vector towards the main light; w: 1 when there is a main light.
    Vector4 mainLightDirection{0.0f};
    /// Colour times intensity.
    Vector4 mainLightColor{0.0f};
    /// x: strength 0..1, y: cascade count, z: 1 when shadows are drawn, w: one texel of the shadow atlas in uv.
    Vector4 shadowParams{0.0f};
    /// View depth at which each cascade ends.
    Vector4 cascadeSplits{0.0f};
    /// World size in metres of one shadow-map texel in each cascade (for the receivers' normal offset).
    Vector4 cascadeTexelSizes{0.0f};
    /// World to shadow-atlas coordinates (xy in 0..1 of the atlas, z the depth 0..1) per cascade.
    Matrix4x4 shadowMatrices[MaxShadowCascades]{Matrix4x4{1.0f}, Matrix4x4{1.0f}, Matrix4x4{1.0f}, Matrix4x4{1.0f}};
    Vector4 fogColor{0.0f};
    /// x: 0 off, 1 linear, 2 exponential, 3 exponential squared; y: density; z: start; w: end distance.
    Vector4 fogParams{0.0f};
    /// x: number of additional lights.
    Vector4 additionalLightCount{0.0f};
    /// xyz: world position, w: range.
    Vector4 additionalLightPosition[MaxAdditionalLights]{};
    Vector4 additionalLightColor[MaxAdditionalLights]{};
    /// xyz: direction the spot shines along, w: cosine of its half angle (-2 for point lights).
    Vector4 additionalLightSpot[MaxAdditionalLights]{};
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual std::string Name() const = 0;
    virtual bool IsNull() const = 0;
    virtual bool SupportsCompute() const = 0;

    /// Frame boundaries: instance memory handed out between them stays valid until the GPU is done with it.
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual InstanceBlock AllocateInstances(int count, bool withColors) = 0;

    virtual void BeginPass(const PassTarget& pass) = 0;
    virtual void SetCameraConstants(const CameraConstants& constants) = 0;
    /// `shadowMap` is the depth atlas the lit shaders sample (null: everything is lit).
    virtual void SetLightingConstants(const LightingConstants& constants, const RenderTexture* shadowMap) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    /// Draws one full-screen triangle with `material` into the current pass.
    virtual void DrawFullScreen(const Material& material, const PropertySheet* properties) = 0;

    virtual void Dispatch(const ComputeShader& shader, int kernel, Vector3Int groups) = 0;
    /// The CPU wrote `sizeBytes` at `offsetBytes` of the buffer's CPU copy.
    virtual void UpdateBuffer(const GraphicsBuffer& buffer, std::size_t offsetBytes, std::size_t sizeBytes) = 0;
    virtual void SetBufferCounter(const GraphicsBuffer& buffer, std::uint32_t value) = 0;
    virtual void CopyCount(const GraphicsBuffer& source, GraphicsBuffer& destination, std::size_t offsetBytes) = 0;
    virtual bool ReadBuffer(const GraphicsBuffer& buffer, std::span<std::byte> bytes, std::size_t offsetBytes) = 0;
    /// Reads pixels of `source` (null: the back buffer), bottom row first, waiting for the GPU.
    virtual bool ReadPixels(const RenderTexture* source, PixelRect area, std::vector<Color32>& pixels) = 0;

    virtual bool IsSupported(const Shader& shader) = 0;
    /// The asset with this id is gone; free what was made for it.
    virtual void Forget(std::uint64_t gpuId) = 0;
};

/// The device the renderer draws with: the null device until RenderSystem starts the GL one.
RenderDevice& ActiveDevice();
/// Installs `device` (null: the null device again), dropping the previous one.
void SetActiveDevice(std::unique_ptr<RenderDevice> device);

} // namespace engine
