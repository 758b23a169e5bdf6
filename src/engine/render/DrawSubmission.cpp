#include "engine/render/DrawSubmission.h"

#include "engine/render/DrawBatching.h"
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
        device.Draw(call);
        if (overrideMaterial != nullptr) {
            RenderStatsCounter::CountShadowDraw();
        } else {
            RenderStatsCounter::CountDraw(first.indirectArguments != nullptr ? 0 : call.matrices.count,
                                          first.indirectArguments != nullptr);
        }
    }
}

} // namespace engine
