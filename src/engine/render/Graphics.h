#pragma once

#include "engine/math/Bounds.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

namespace engine {

class Camera;
class GraphicsBuffer;
class Mesh;
class RenderTexture;
class Texture;

/// How a Graphics draw is drawn.
struct RenderParams {
    std::shared_ptr<Material> material;
    /// The layer cameras filter by (their culling mask).
    int layer = 0;
    /// Draw for this camera only; null: for every camera.
    Camera* camera = nullptr;
    /// World box the draw lies in, for culling; a zero-sized box (the default) is never culled.
    Bounds worldBounds;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    /// Overrides of the material's values; copied at the call.
    const MaterialPropertyBlock* properties = nullptr;
};

/// Room for instance matrices in the current frame's device memory, from `Graphics::AllocateInstances`.
class InstanceMatrices {
public:
    /// The matrices to fill; valid until the frame's next instance allocation or instanced draw from matrices.
    std::span<Matrix4x4> Matrices() const { return {_matrices, static_cast<std::size_t>(_count)}; }

private:
    friend class Graphics;

    Matrix4x4* _matrices = nullptr;
    int _count = 0;
    std::uint32_t _buffer = 0;
    std::size_t _offsetBytes = 0;
};

/// Draws that are not components: they are drawn by the cameras of the current frame (cameras rendering later in
/// the frame, or `Camera::Render` calls), then forgotten, so callers submit them every frame. Meshes, materials and
/// buffers are kept alive until then; instance data is copied at the call.
class Graphics {
public:
    /// One mesh with an explicit object-to-world matrix.
    static void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& objectToWorld,
                         const std::shared_ptr<Material>& material, int layer, Camera* camera = nullptr,
                         int subMesh = 0, const MaterialPropertyBlock* properties = nullptr, bool castShadows = true,
                         bool receiveShadows = true);
    static void RenderMesh(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                           const Matrix4x4& objectToWorld);

    /// One instanced draw of `matrices.size()` copies (any number; 1,023 is no limit here), each optionally tinted
    /// by its entry of `colors` (then one per matrix; throws std::invalid_argument otherwise). Shaders read the
    /// tint with InstanceColor(). Nothing is drawn for an empty list.
    static void RenderMeshInstanced(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                    std::span<const Matrix4x4> matrices, std::span<const Color> colors = {});
    /// Instances of any record whose first member is its object-to-world matrix (e.g. a struct of a matrix and a
    /// sort key), read with the record's stride without a copy into matrices first.
    template <class Instance>
    static void RenderMeshInstanced(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                    std::span<const Instance> instances) {
        static_assert(std::is_standard_layout_v<Instance> && sizeof(Instance) >= sizeof(Matrix4x4),
                      "Instance records start with their object-to-world matrix.");
        RenderMeshInstancedStrided(params, mesh, subMesh, reinterpret_cast<const std::byte*>(instances.data()),
                                   static_cast<int>(instances.size()), sizeof(Instance));
    }
    static void RenderMeshInstancedStrided(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                           const std::byte* firstMatrix, int count, std::size_t strideBytes);
    /// A draw's first instance in a matrix buffer is a multiple of this (the GPU's binding offsets are aligned).
    static constexpr int InstanceBufferAlignment = 4;
    /// Room for `count` instance matrices in this frame's device memory, which callers fill themselves (from any
    /// threads) and draw in parts with the overload below, so that matrices made for drawing are written once.
    /// Every part must be filled before the frame's next instance allocation or instanced draw from matrices.
    static InstanceMatrices AllocateInstances(int count);
    /// One instanced draw of the `count` matrices of `block` from element `first`, a multiple of
    /// `InstanceBufferAlignment`. Throws std::invalid_argument when `first` is not such a multiple or the instances
    /// do not lie inside the block. Nothing is drawn for a count of 0.
    static void RenderMeshInstanced(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                    const InstanceMatrices& block, int first, int count);
    /// One instanced draw of `count` copies whose object-to-world matrices are read where they lie, from element
    /// `startInstance` of `matrices` (a Structured buffer of 64-byte matrices, kept alive until the frame is drawn):
    /// nothing is copied, so what stays the same from frame to frame is not uploaded again. Throws
    /// std::invalid_argument when the buffer is missing or not such a buffer, when `startInstance` is not a multiple of
    /// `InstanceBufferAlignment`, or when the instances do not lie inside it. Nothing is drawn for a count of 0.
    static void RenderMeshInstanced(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                    const std::shared_ptr<GraphicsBuffer>& matrices, int startInstance, int count);

    /// `commandCount` indirect draws of the mesh's first sub-mesh (IndirectDrawIndexedArgs records from
    /// `startCommand` in `commands`, filled on the GPU, e.g. by CopyCount). Their shaders read their instances from
    /// buffers bound through the material or `params.properties`. Throws std::invalid_argument when `commands` lacks
    /// the IndirectArguments target or the records do not fit.
    static void RenderMeshIndirect(const RenderParams& params, const std::shared_ptr<Mesh>& mesh,
                                   const std::shared_ptr<GraphicsBuffer>& commands, int commandCount = 1,
                                   int startCommand = 0);

    /// Draws `source` over the whole of `destination` (null: the window) through `material` (null: a plain copy),
    /// which reads the source as "_MainTex". Done at once, not queued.
    static void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                     const Material* material = nullptr);

    static bool SupportsComputeShaders();
    static bool SupportsInstancing() { return true; }
    /// The graphics device's name (the GL renderer string, or "Null device").
    static std::string DeviceName();
};

} // namespace engine
