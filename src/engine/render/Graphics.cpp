#include "engine/render/Graphics.h"

#include "engine/core/Profiler.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/FrameDrawQueue.h"
#include "engine/render/RenderStatsCounter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderPropertyId.h"

#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

QueuedDraw Queued(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh) {
    QueuedDraw draw;
    draw.mesh = mesh;
    draw.material = params.material;
    draw.subMesh = subMesh;
    draw.layer = params.layer & 31;
    draw.camera = params.camera;
    draw.worldBounds = params.worldBounds;
    draw.hasBounds = params.worldBounds.extents != Vec3::Zero;
    draw.shadowCasting = params.shadowCastingMode;
    draw.receiveShadows = params.receiveShadows;
    return draw;
}

bool Drawable(const RenderParams& params, const std::shared_ptr<Mesh>& mesh) {
    return mesh != nullptr && params.material != nullptr && RenderSystem::IsRunning();
}

} // namespace

void Graphics::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& objectToWorld,
                        const std::shared_ptr<Material>& material, int layer, Camera* camera, int subMesh,
                        const MaterialPropertyBlock* properties, bool castShadows, bool receiveShadows) {
    RenderParams params;
    params.material = material;
    params.layer = layer;
    params.camera = camera;
    params.properties = properties;
    params.shadowCastingMode = castShadows ? ShadowCastingMode::On : ShadowCastingMode::Off;
    params.receiveShadows = receiveShadows;
    RenderMesh(params, mesh, subMesh, objectToWorld);
}

void Graphics::RenderMesh(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                          const Matrix4x4& objectToWorld) {
    RenderStatsCounter::CountSubmission(1);
    if (!Drawable(params, mesh)) {
        return;
    }
    QueuedDraw draw = Queued(params, mesh, subMesh);
    draw.matrix = objectToWorld;
    if (!draw.hasBounds) {
        draw.worldBounds = TransformBounds(mesh->GetBounds(), objectToWorld);
        draw.hasBounds = true;
    }
    FrameDrawQueue::Push(std::move(draw), params.properties);
}

void Graphics::RenderMeshInstanced(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                   std::span<const Matrix4x4> matrices, std::span<const Color> colors) {
    if (!colors.empty() && colors.size() != matrices.size()) {
        throw std::invalid_argument("Instance colours, when given, need one per instance.");
    }
    RenderStatsCounter::CountSubmission(static_cast<int>(matrices.size()));
    if (matrices.empty() || !Drawable(params, mesh)) {
        return;
    }
    VELMORA_PROFILE("Velmora.Render.SubmitInstances");
    const int count = static_cast<int>(matrices.size());
    InstanceBlock block = ActiveDevice().AllocateInstances(count, !colors.empty());
    std::memcpy(block.matrices, matrices.data(), matrices.size_bytes());
    if (!colors.empty()) {
        static_assert(sizeof(Color) == sizeof(Vector4), "Colours are uploaded as four floats.");
        std::memcpy(block.colors, colors.data(), colors.size_bytes());
    }
    RenderStatsCounter::CountUpload(matrices.size_bytes() + colors.size_bytes());
    QueuedDraw draw = Queued(params, mesh, subMesh);
    draw.matrices = block.matrixSpan;
    draw.colors = block.colorSpan;
    FrameDrawQueue::Push(std::move(draw), params.properties);
}

InstanceMatrices Graphics::AllocateInstances(int count) {
    if (count < 0) {
        throw std::invalid_argument("An instance block holds zero or more matrices.");
    }
    const InstanceBlock block = ActiveDevice().AllocateInstances(count, false);
    InstanceMatrices matrices;
    matrices._matrices = block.matrices;
    matrices._count = count;
    matrices._buffer = block.matrixSpan.buffer;
    matrices._offsetBytes = block.matrixSpan.offsetBytes;
    return matrices;
}

void Graphics::RenderMeshInstanced(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                   const InstanceMatrices& block, int first, int count) {
    if (first < 0 || first % InstanceBufferAlignment != 0) {
        throw std::invalid_argument("An instanced draw from a block starts on a multiple of 4 instances.");
    }
    if (count < 0 || count > block._count - first) {
        throw std::invalid_argument("Instanced draw matrices must lie inside their block.");
    }
    RenderStatsCounter::CountSubmission(count);
    if (count == 0 || !Drawable(params, mesh)) {
        return;
    }
    RenderStatsCounter::CountUpload(static_cast<std::size_t>(count) * sizeof(Matrix4x4));
    QueuedDraw draw = Queued(params, mesh, subMesh);
    draw.matrices =
        InstanceSpan{block._buffer, block._offsetBytes + static_cast<std::size_t>(first) * sizeof(Matrix4x4), count};
    FrameDrawQueue::Push(std::move(draw), params.properties);
}

void Graphics::RenderMeshInstancedStrided(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                          const std::byte* firstMatrix, int count, std::size_t strideBytes) {
    if (strideBytes == sizeof(Matrix4x4)) {
        RenderMeshInstanced(params, mesh, subMesh,
                            std::span<const Matrix4x4>(reinterpret_cast<const Matrix4x4*>(firstMatrix),
                                                       static_cast<std::size_t>(count > 0 ? count : 0)));
        return;
    }
    RenderStatsCounter::CountSubmission(count);
    if (count <= 0 || !Drawable(params, mesh)) {
        return;
    }
    VELMORA_PROFILE("Velmora.Render.SubmitInstances");
    InstanceBlock block = ActiveDevice().AllocateInstances(count, false);
    for (int i = 0; i < count; ++i) {
        std::memcpy(&block.matrices[i], firstMatrix + static_cast<std::size_t>(i) * strideBytes, sizeof(Matrix4x4));
    }
    RenderStatsCounter::CountUpload(static_cast<std::size_t>(count) * sizeof(Matrix4x4));
    QueuedDraw draw = Queued(params, mesh, subMesh);
    draw.matrices = block.matrixSpan;
    FrameDrawQueue::Push(std::move(draw), params.properties);
}

void Graphics::RenderMeshInstanced(const RenderParams& params, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                   const std::shared_ptr<GraphicsBuffer>& matrices, int startInstance, int count) {
    if (!matrices || !HasTarget(matrices->Target(), GraphicsBufferTarget::Structured) ||
        matrices->Stride() != static_cast<int>(sizeof(Matrix4x4))) {
        throw std::invalid_argument("Instanced draws from a buffer need a Structured buffer of 64-byte matrices.");
    }
    if (startInstance < 0 || startInstance % InstanceBufferAlignment != 0) {
        throw std::invalid_argument("An instanced draw from a buffer starts on a multiple of 4 instances.");
    }
    if (count < 0 || count > matrices->Count() - startInstance) {
        throw std::invalid_argument("Instanced draw matrices must lie inside their buffer.");
    }
    RenderStatsCounter::CountSubmission(count);
    if (count == 0 || !Drawable(params, mesh)) {
        return;
    }
    QueuedDraw draw = Queued(params, mesh, subMesh);
    draw.matrices = InstanceSpan{0, static_cast<std::size_t>(startInstance) * sizeof(Matrix4x4), count, matrices.get()};
    draw.instanceBuffer = matrices;
    FrameDrawQueue::Push(std::move(draw), params.properties);
}

void Graphics::RenderMeshIndirect(const RenderParams& params, const std::shared_ptr<Mesh>& mesh,
                                  const std::shared_ptr<GraphicsBuffer>& commands, int commandCount, int startCommand) {
    if (!commands || !HasTarget(commands->Target(), GraphicsBufferTarget::IndirectArguments)) {
        throw std::invalid_argument("Indirect draws need a buffer with the IndirectArguments target.");
    }
    constexpr std::size_t record = sizeof(IndirectDrawIndexedArgs);
    if (startCommand < 0 || commandCount < 0 ||
        (static_cast<std::size_t>(startCommand) + commandCount) * record > commands->SizeBytes()) {
        throw std::invalid_argument("Indirect draw records must lie inside the argument buffer.");
    }
    for (int i = 0; i < commandCount; ++i) {
        RenderStatsCounter::CountSubmission(0);
        if (!Drawable(params, mesh)) {
            continue;
        }
        QueuedDraw draw = Queued(params, mesh, 0);
        draw.indirectArguments = commands;
        draw.indirectOffsetBytes = (static_cast<std::size_t>(startCommand) + i) * record;
        FrameDrawQueue::Push(std::move(draw), params.properties);
    }
}

void Graphics::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const Material* material) {
    const Material* blit = material != nullptr ? material : BuiltinShaders::CopyMaterial();
    if (blit == nullptr) {
        return;
    }
    const int width = destination ? destination->Width() : RenderSystem::ScreenWidth();
    const int height = destination ? destination->Height() : RenderSystem::ScreenHeight();
    PassTarget pass;
    pass.target = destination.get();
    pass.viewport = PixelRect{0, 0, width, height};
    RenderDevice& device = ActiveDevice();
    device.BeginPass(pass);
    PropertySheet properties;
    properties.SetTexture(ShaderPropertyId::Of("_MainTex"), source);
    RenderStatsCounter::CountFullScreenPass();
    device.DrawFullScreen(*blit, &properties);
}

bool Graphics::SupportsComputeShaders() {
    return ActiveDevice().SupportsCompute();
}

std::string Graphics::DeviceName() {
    return ActiveDevice().Name();
}

} // namespace engine
