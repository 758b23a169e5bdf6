#include "engine/render/FrameDrawQueue.h"

#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderSystem.h"

#include <vector>

namespace engine {
namespace {

struct Queue {
    std::vector<QueuedDraw> draws;
    std::vector<int> propertyIndex; // per draw: index into sheets, or -1
    // Sheets are reused from frame to frame so a steady frame allocates nothing.
    std::vector<PropertySheet> sheets;
    std::size_t sheetsUsed = 0;
};

Queue& State() {
    static Queue queue;
    return queue;
}

} // namespace

void FrameDrawQueue::Push(QueuedDraw draw, const MaterialPropertyBlock* properties) {
    if (!RenderSystem::IsRunning()) {
        return;
    }
    Queue& queue = State();
    int index = -1;
    if (properties != nullptr && !properties->IsEmpty()) {
        if (queue.sheetsUsed == queue.sheets.size()) {
            queue.sheets.emplace_back();
        }
        queue.sheets[queue.sheetsUsed] = properties->Properties();
        index = static_cast<int>(queue.sheetsUsed++);
    }
    queue.draws.push_back(std::move(draw));
    queue.propertyIndex.push_back(index);
}

void FrameDrawQueue::AddTo(DrawList& list) {
    Queue& queue = State();
    const Camera& camera = list.GetCamera();
    for (std::size_t i = 0; i < queue.draws.size(); ++i) {
        const QueuedDraw& draw = queue.draws[i];
        if ((draw.camera != nullptr && draw.camera != &camera) || (camera.CullingMask() & (1 << draw.layer)) == 0) {
            continue;
        }
        DrawItem item;
        item.mesh = draw.mesh.get();
        item.subMesh = draw.subMesh;
        item.material = draw.material.get();
        item.properties =
            queue.propertyIndex[i] >= 0 ? &queue.sheets[static_cast<std::size_t>(queue.propertyIndex[i])] : nullptr;
        item.matrix = draw.matrix;
        item.matrices = draw.matrices;
        item.colors = draw.colors;
        item.indirectArguments = draw.indirectArguments.get();
        item.indirectOffsetBytes = draw.indirectOffsetBytes;
        item.shadowCasting = draw.shadowCasting;
        item.receiveShadows = draw.receiveShadows;
        item.worldBounds = draw.worldBounds;
        item.hasBounds = draw.hasBounds;
        list.Add(item);
    }
}

void FrameDrawQueue::Clear() {
    Queue& queue = State();
    queue.draws.clear();
    queue.propertyIndex.clear();
    queue.sheetsUsed = 0;
}

} // namespace engine
