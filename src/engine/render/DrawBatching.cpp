#include "engine/render/DrawBatching.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.IsMergeable() && b.IsMergeable() && a.mesh == b.mesh && a.subMesh == b.subMesh &&
           a.material == b.material && a.receiveShadows == b.receiveShadows;
}

} // namespace

void SortDraws(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.state.queue != b.state.queue) {
            return a.state.queue < b.state.queue;
        }
        if (a.state.IsTransparent()) {
            return a.viewDistance > b.viewDistance;
        }
        const auto key = [](const DrawItem& item) {
            return std::make_tuple(item.material->GetShader()->GpuId(), item.material, item.mesh->GpuId(), item.subMesh,
                                   !item.IsMergeable(), item.receiveShadows);
        };
        return key(a) < key(b);
    });
}

std::vector<DrawBatch> BatchDraws(std::span<const DrawItem> items, int maxInstances) {
    std::vector<DrawBatch> batches;
    const int limit = std::max(maxInstances, 1);
    int index = 0;
    const int total = static_cast<int>(items.size());
    while (index < total) {
        int end = index + 1;
        while (end < total && end - index < limit && SameBatch(items[index], items[end])) {
            ++end;
        }
        batches.push_back(DrawBatch{index, end - index});
        index = end;
    }
    return batches;
}

} // namespace engine
