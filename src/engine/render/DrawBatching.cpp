#include "engine/render/DrawBatching.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace engine {
namespace {

bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.IsMergeable() && b.IsMergeable() && a.mesh == b.mesh && a.subMesh == b.subMesh &&
           a.material == b.material && a.receiveShadows == b.receiveShadows;
}

} // namespace

void SortDraws(std::vector<DrawItem>& items) {
    // An item is a few hundred bytes and its keys lie behind its material and mesh, so the keys are read once and
    // sorted with the item's place, and the items are then moved once. The keys compare as the items did and the
    // sort is the same stable sort, so the order is the one sorting the items themselves gives.
    using Batch = std::tuple<std::uint64_t, const Material*, std::uint64_t, int, bool, bool>;
    struct Key {
        int queue;
        bool transparent;
        float viewDistance;
        // Read for the opaque queues only, which order by it.
        Batch batch;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const bool transparent = item.state.IsTransparent();
        keys.push_back({item.state.queue, transparent, item.viewDistance,
                        transparent ? Batch{}
                                    : Batch{item.material->GetShader()->GpuId(), item.material, item.mesh->GpuId(),
                                            item.subMesh, !item.IsMergeable(), item.receiveShadows},
                        i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.transparent) {
            return a.viewDistance > b.viewDistance;
        }
        return a.batch < b.batch;
    });
    std::vector<DrawItem> sorted;
    sorted.reserve(items.size());
    for (const Key& key : keys) {
        sorted.push_back(std::move(items[key.index]));
    }
    items.swap(sorted);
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
