#include "engine/render/DrawSubmission.h"

#include "engine/render/DrawBatching.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderStatsCounter.h"

namespace engine {

void SubmitDraws(std::span<const DrawItem> items, const Material* overrideMaterial) {
    RenderDevice& device = ActiveDevice();
    for (const DrawBatch& batch : BatchDraws(items, MaxMergedInstances)) {
        const DrawItem& first = items[static_cast<std::size_t>(batch.first)];
        DrawCall call;
        call.mesh = first.mesh;
        call.subMesh = first.subMesh;
        call.material = overrideMaterial != nullptr ? overrideMaterial : first.material;
        call.properties = overrideMaterial != nullptr ? nullptr : first.properties;
        call.receiveShadows = first.receiveShadows;
        call.indirectArguments = first.indirectArguments;
        call.indirectOffsetBytes = first.indirectOffsetBytes;
        if (first.matrices.count > 0) {
            call.matrices = first.matrices;
            call.colors = first.colors;
        } else if (first.indirectArguments == nullptr) {
            InstanceBlock block = device.AllocateInstances(batch.count, false);
            for (int i = 0; i < batch.count; ++i) {
                block.matrices[i] = items[static_cast<std::size_t>(batch.first + i)].matrix;
            }
            call.matrices = block.matrixSpan;
        }
        RenderStatsCounter::CountMeshDraw(*first.mesh);
        device.Draw(call);
        // An indirect draw's instance count lies on the GPU: it counts as a call without instances.
        const bool indirect = first.indirectArguments != nullptr;
        const int instances = indirect ? 0 : call.matrices.count;
        const long long triangles =
            static_cast<long long>(first.mesh->GetSubMesh(first.subMesh).indexCount / 3) * instances;
        if (overrideMaterial != nullptr) {
            RenderStatsCounter::CountShadowDraw(triangles);
        } else {
            RenderStatsCounter::CountDraw(instances, triangles, indirect);
        }
    }
}

} // namespace engine
