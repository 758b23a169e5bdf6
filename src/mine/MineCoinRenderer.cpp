/*
 * Chooses which of the mine's coins to draw and draws them in a near and a far level of detail.
 * `Select` refreshes the kept candidates only when `_trigger` says so, while culling and drawing
 * run each frame on that list. With a compute program the device does the culling and
 * `DrawIndirect` draws the result; otherwise `DrawInstanced` culls on the processor. A non-null
 * `_source` marks the first path. `Configure` and `ConfigureArt` must come before `Initialize`,
 * which turns their settings into meshes, materials and buffers.
 */
#include "mine/MineCoinRenderer.h"

#include "mine/MineCoinCulling.h"
#include "mine/MineCoinField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <span>

namespace velmora {

namespace {

// Stride of the source, near and far buffers, so the shaders reading them must declare an instance
// of the same size.
constexpr int InstanceBytes = static_cast<int>(sizeof(MineRenderInstance));
// Must match the group size declared by the kernel; if the kernel's were smaller, the last
// candidates would never be culled or drawn.
constexpr int ThreadsPerGroup = 64;
/// Byte offset of the instance count in an indirect draw's arguments.
constexpr std::size_t InstanceCountOffset = 4;

// Copies the material so that the name and the instancing flag do not reach the one handed in.
std::shared_ptr<engine::Material> InstancedCopy(const engine::Material& source, const char* name) {
    auto copy = std::make_shared<engine::Material>(source);
    copy->SetName(name);
    copy->SetEnableInstancing(true);
    return copy;
}

} // namespace

void MineCoinRenderer::Configure(engine::Camera* camera, std::shared_ptr<engine::ComputeShader> compute,
                                 std::shared_ptr<engine::Material> coins, std::shared_ptr<engine::Material> fallback,
                                 int budget) {
    _view = camera;
    _culling = std::move(compute);
    _coinMaterial = std::move(coins);
    _fallbackMaterial = std::move(fallback);
    // This sizes the device buffers and caps each selection, so it has to be settled before
    // `Initialize`. The clamp keeps the buffers from being empty: a budget of 500 becomes 1024.
    _detailBudget = std::clamp(budget, 1024, 200000);
}

void MineCoinRenderer::ConfigureArt(std::shared_ptr<engine::Mesh> close, std::shared_ptr<engine::Mesh> distant,
                                    std::shared_ptr<engine::Material> lod,
                                    std::shared_ptr<engine::Material> lodFallback) {
    _closeCoin = std::move(close);
    _distantCoin = std::move(distant);
    _lodMaterialSource = std::move(lod);
    _lodFallbackSource = std::move(lodFallback);
}

void MineCoinRenderer::Initialize(MineCoinField& field) {
    // The near mesh doubles as the mark of a finished call: a second call changes nothing, even
    // with another field.
    if (_nearMesh) {
        return;
    }
    _field = &field;
    _nearMesh = _closeCoin ? _closeCoin : CreateCoinMesh(16);
    _farMesh = _distantCoin ? _distantCoin : CreateCoinMesh(16);
    // Hooked before the choice of path, since both paths are drawn from `Render`. After all
    // updates, the camera has its pose for the frame.
    _afterUpdates = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] {
        if (_view == nullptr || !IsActiveAndEnabled()) {
            return;
        }
        try {
            Render(*_view);
        } catch (const std::exception& error) {
            engine::Log::Error(error.what());
        }
    });
    // Made before the compute checks, because any check that fails returns early and leaves these
    // materials to draw with.
    if (_fallbackMaterial) {
        _fallback = InstancedCopy(*_fallbackMaterial, "Mine fallback coins (scene instance)");
        _lodFallback = InstancedCopy(_lodFallbackSource ? *_lodFallbackSource : *_fallbackMaterial,
                                     "Mine fallback LOD (scene instance)");
    }
    // The null device accepts compute programs but never runs them, so a headless game culls on the processor.
    if (!engine::ComputeShader::IsSupported() || engine::RenderSystem::IsHeadless() ||
        !engine::Graphics::SupportsInstancing() || !_culling || !_coinMaterial) {
        // Returning here leaves `_source` null, which sends `Render` to `DrawInstanced`.
        return;
    }
    _compute = std::make_shared<engine::ComputeShader>(*_culling);
    _kernel = _compute->FindKernel("CullCoins");
    // Without the kernel the program is of no use, so it is dropped and the processor path takes
    // over.
    if (_kernel < 0) {
        _compute.reset();
        return;
    }
    _material = InstancedCopy(*_coinMaterial, "Mine indirect coins (scene instance)");
    _lodMaterial =
        InstancedCopy(_lodMaterialSource ? *_lodMaterialSource : *_coinMaterial, "Mine indirect LOD (scene instance)");
    _source = std::make_shared<engine::GraphicsBuffer>(engine::GraphicsBufferTarget::Structured, _detailBudget,
                                                       InstanceBytes);
    const auto append = engine::GraphicsBufferTarget::Structured | engine::GraphicsBufferTarget::Append;
    // Near and far each get room for the full budget, as all candidates may fall into one of them.
    _near = std::make_shared<engine::GraphicsBuffer>(append, _detailBudget, InstanceBytes);
    _far = std::make_shared<engine::GraphicsBuffer>(append, _detailBudget, InstanceBytes);
    _nearArgs = Arguments(*_nearMesh);
    _farArgs = Arguments(*_farMesh);
    _nearProperties.SetBuffer("_MineInstances", _near);
    _farProperties.SetBuffer("_MineInstances", _far);
    _compute->SetBuffer(_kernel, "_Source", _source);
    _compute->SetBuffer(_kernel, "_Near", _near);
    _compute->SetBuffer(_kernel, "_Far", _far);
}

// Fills in the index range of the mesh's first part. The instance count is not set here;
// `DrawIndirect` copies it in on the device before each draw.
std::shared_ptr<engine::GraphicsBuffer> MineCoinRenderer::Arguments(const engine::Mesh& mesh) const {
    auto buffer = std::make_shared<engine::GraphicsBuffer>(engine::GraphicsBufferTarget::IndirectArguments, 1,
                                                           static_cast<int>(sizeof(engine::IndirectDrawIndexedArgs)));
    const engine::SubMeshDescriptor& part = mesh.GetSubMesh(0);
    engine::IndirectDrawIndexedArgs arguments;
    arguments.indexCountPerInstance = static_cast<std::uint32_t>(part.indexCount);
    arguments.startIndex = static_cast<std::uint32_t>(part.indexStart);
    arguments.baseVertexIndex = static_cast<std::uint32_t>(part.baseVertex);
    buffer->SetData(std::span<const engine::IndirectDrawIndexedArgs>(&arguments, 1));
    return buffer;
}

void MineCoinRenderer::Render(engine::Camera& camera) {
    if (_field == nullptr || _field->Model() == nullptr || !_nearMesh) {
        return;
    }
    const engine::Transform& eye = camera.GetTransform();
    const float projection = MineCoinCulling::Projection(camera.PixelHeight(), camera.FieldOfView());
    const double now = engine::Time::unscaledTime();
    // The model's revision, the time and the eye's pose decide whether the last selection still
    // serves. `Selected` is told only after `Select` returns, so a selection that throws is not
    // recorded as done.
    if (_trigger.Due(_field->Model()->Revision(), now, eye.Position(), eye.Forward())) {
        Select(camera, projection);
        _trigger.Selected(_field->Model()->Revision(), now, eye.Position(), eye.Forward());
    }
    // The counts are cleared here because neither draw method runs to replace those of an earlier
    // frame.
    if (_candidates.Instances().empty()) {
        _nearVisible = 0;
        _farVisible = 0;
        return;
    }
    if (_source) {
        DrawIndirect(camera, projection);
    } else {
        DrawInstanced(camera, projection);
    }
}

// The measured time covers the choice of candidates and the hand-over of changed ones to the
// device, but no drawing.
void MineCoinRenderer::Select(engine::Camera& camera, float projection) {
    const auto started = std::chrono::steady_clock::now();
    const engine::Transform& eye = camera.GetTransform();
    _candidates.Select(*_field->Model(), _field->Chunks(), camera.CalculateFrustumPlanes(), eye.Position(),
                       eye.Forward(), projection, _detailBudget);
    // The candidates that did not move since the last selection are already on the device.
    if (_source) {
        const std::span<const MineRenderInstance> instances = _candidates.Instances();
        // Each stretch goes to the same index in the buffer as in the list, which keeps the two in
        // step: a stretch with first 300 and count 50 fills entries 300 to 349.
        for (const MineCoinCandidates::Stretch& written : _candidates.Written()) {
            _source->SetData(instances.subspan(written.first, written.count), static_cast<int>(written.first));
        }
    }
    _selectionMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void MineCoinRenderer::DrawIndirect(engine::Camera& camera, float projection) {
    // Taken from the camera again on every draw, as the selection may date from an earlier frame
    // with another view.
    const engine::FrustumPlanes planes = camera.CalculateFrustumPlanes();
    std::array<engine::Vector4, 6> planeData;
    for (std::size_t i = 0; i < planes.size(); ++i) {
        planeData[i] = engine::Vector4{planes[i].normal, planes[i].distance};
    }
    // The kernel appends to both buffers, so without a reset this frame's coins would pile up
    // behind the last frame's.
    _near->SetCounterValue(0);
    _far->SetCounterValue(0);
    const engine::Transform& eye = camera.GetTransform();
    const int count = static_cast<int>(_candidates.Instances().size());
    _compute->SetVectorArray("_Planes", planeData);
    _compute->SetVector("_Eye", engine::Vector4{eye.Position(), 0.0f});
    _compute->SetVector("_Forward", engine::Vector4{eye.Forward(), 0.0f});
    _compute->SetFloat("_Projection", projection);
    _compute->SetFloat("_ClosePixels", MineCoinCulling::ClosePixels);
    _compute->SetInt("_Count", count);
    // Rounds up to whole groups: 1000 candidates need 16 groups, which is 1024 threads. `_Count`
    // tells the kernel where the real candidates end.
    _compute->Dispatch(_kernel, (count + ThreadsPerGroup - 1) / ThreadsPerGroup);
    // Moves the append counters straight into the draw arguments, so the processor never waits for
    // them. This belongs after the dispatch that fills the counters and before the draws that use
    // them.
    engine::GraphicsBuffer::CopyCount(*_near, *_nearArgs, InstanceCountOffset);
    engine::GraphicsBuffer::CopyCount(*_far, *_farArgs, InstanceCountOffset);

    engine::RenderParams params;
    params.camera = &camera;
    params.worldBounds = _field->WorldBounds();
    params.shadowCastingMode = engine::ShadowCastingMode::Off;
    params.receiveShadows = true;
    params.layer = GetGameObject().Layer();
    params.material = _material;
    // The property sets point `_MineInstances` at the near or the far buffer, which is how two
    // draws with otherwise equal parameters show different coins.
    params.properties = &_nearProperties;
    engine::Graphics::RenderMeshIndirect(params, _nearMesh, _nearArgs);
    params.material = _lodMaterial;
    params.properties = &_farProperties;
    engine::Graphics::RenderMeshIndirect(params, _farMesh, _farArgs);
}

void MineCoinRenderer::DrawInstanced(engine::Camera& camera, float projection) {
    const engine::Transform& eye = camera.GetTransform();
    _visible.Measure(MineCoinCulling(camera.CalculateFrustumPlanes(), eye.Position(), eye.Forward(), projection),
                     _candidates);
    const std::size_t close = _visible.CloseCount();
    const std::size_t distant = _visible.DistantCount();
    // Stored before the early return, so the counts are right even when there is no material to
    // draw with.
    _nearVisible = static_cast<int>(close);
    _farVisible = static_cast<int>(distant);
    if (!_fallback || close + distant == 0) {
        return;
    }
    // Both lists go straight into the frame's device memory, each draw's part starting on an aligned slot.
    const std::size_t closeSlots = BatchSlots(close);
    // One block holds both lists. The far coins start at `closeSlots`, which is already a whole
    // number of strides, so their first batch is aligned too.
    const engine::InstanceMatrices block =
        engine::Graphics::AllocateInstances(static_cast<int>(closeSlots + BatchSlots(distant)));
    engine::Matrix4x4* const first = block.Matrices().data();
    _visible.Write(_candidates, {first, BatchSize, BatchStride}, {first + closeSlots, BatchSize, BatchStride});

    engine::RenderParams params;
    params.camera = &camera;
    params.worldBounds = _field->WorldBounds();
    params.shadowCastingMode = engine::ShadowCastingMode::Off;
    params.receiveShadows = true;
    params.layer = GetGameObject().Layer();
    const auto draw = [&](const std::shared_ptr<engine::Mesh>& mesh, std::size_t at, std::size_t count,
                          const std::shared_ptr<engine::Material>& material) {
        params.material = material;
        // Batch k starts k strides into its list, the layout `Write` was given. `start` is a
        // multiple of `BatchSize`, so the division is exact. A list of 2 x `BatchSize` + 5 coins
        // makes three draws, the last with 5.
        for (std::size_t start = 0; start < count; start += BatchSize) {
            engine::Graphics::RenderMeshInstanced(params, mesh, 0, block,
                                                  static_cast<int>(at + start / BatchSize * BatchStride),
                                                  static_cast<int>(std::min<std::size_t>(BatchSize, count - start)));
        }
    };
    draw(_nearMesh, 0, close, _fallback);
    // `_lodFallback` is created together with `_fallback`, so the one test above covers both.
    draw(_farMesh, closeSlots, distant, _lodFallback);
}

std::size_t MineCoinRenderer::BatchSlots(std::size_t count) {
    // Rounds up to whole batches, each taking `BatchStride` slots: no coins need 0 slots, and
    // `BatchSize` + 1 coins need two strides.
    return (count + BatchSize - 1) / BatchSize * BatchStride;
}

// On the device path the counts exist only in the argument buffers until they are read back here;
// on the processor path `DrawInstanced` has already set them. A read that fails keeps the earlier
// number.
void MineCoinRenderer::ReadVisibleCounts() {
    if (!_source) {
        return;
    }
    std::uint32_t count = 0;
    if (_nearArgs->GetDataBytes(std::as_writable_bytes(std::span<std::uint32_t>(&count, 1)), InstanceCountOffset)) {
        _nearVisible = static_cast<int>(count);
    }
    if (_farArgs->GetDataBytes(std::as_writable_bytes(std::span<std::uint32_t>(&count, 1)), InstanceCountOffset)) {
        _farVisible = static_cast<int>(count);
    }
}

} // namespace velmora
