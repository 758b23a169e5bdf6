/*
 * Packs the coin matrices of all patches into one device buffer and records where each batch
 * begins. An upload first checks that every patch still fits its room; if one does not, rooms and
 * buffer are made anew and every patch is written, otherwise only the rebuilt ones. Batch starts
 * are recomputed on every upload with the same aligned steps the writing uses, so the two must
 * change together.
 */
#include "coins/GranularPileDrawingSlots.h"

#include "engine/render/Graphics.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int Alignment = engine::Graphics::InstanceBufferAlignment;

// Rounds up to a multiple of `Alignment`; 0 stays 0. With an alignment of 4, 5 gives (5 + 3) / 4 *
// 4 = 8.
int Aligned(int count) {
    return (count + Alignment - 1) / Alignment * Alignment;
}

/// Slots a patch's batches take, each batch starting on the alignment.
int SlotsOf(const PilePatchInstances& patch) {
    int slots = 0;
    for (const PileRenderBatch& batch : patch.Batches) {
        slots += Aligned(batch.Count);
    }
    return slots;
}

/// Room for a patch that needs `slots`: digging uncovers side coins, so a patch mostly grows.
int RoomFor(int slots) {
    // The added `Alignment` gives even an empty patch some room. With an alignment of 4, 100 slots
    // get 100 + 25 + 4 = 129, rounded up to 132.
    return Aligned(slots + slots / 4 + Alignment);
}

} // namespace

void GranularPileDrawingSlots::Upload(std::span<const PilePatchInstances> patches) {
    const bool laidOut = !Fits(patches);
    if (laidOut) {
        LayOut(patches);
    }
    _batchStarts.clear();
    for (std::size_t p = 0; p < patches.size(); ++p) {
        const PilePatchInstances& patch = patches[p];
        // A new buffer holds none of the old matrices, so after a new layout unchanged patches are
        // written too.
        if (laidOut || patch.Rebuilt) {
            Write(patch, _rooms[p].start);
        }
        int start = _rooms[p].start;
        for (const PileRenderBatch& batch : patch.Batches) {
            _batchStarts.push_back(start);
            start += Aligned(batch.Count);
        }
    }
}

void GranularPileDrawingSlots::Release() {
    _matrices.reset();
    _rooms = {};
    _batchStarts = {};
    _staging = {};
}

bool GranularPileDrawingSlots::Fits(std::span<const PilePatchInstances> patches) const {
    if (!_matrices || _rooms.size() != patches.size()) {
        return false;
    }
    for (std::size_t p = 0; p < patches.size(); ++p) {
        if (SlotsOf(patches[p]) > _rooms[p].size) {
            return false;
        }
    }
    return true;
}

void GranularPileDrawingSlots::LayOut(std::span<const PilePatchInstances> patches) {
    _rooms.resize(patches.size());
    int next = 0;
    for (std::size_t p = 0; p < patches.size(); ++p) {
        // Room sizes are multiples of the alignment, which keeps every following start aligned.
        _rooms[p] = Room{next, RoomFor(SlotsOf(patches[p]))};
        next += _rooms[p].size;
    }
    // Draws queued from the old buffer keep it alive until their frame is drawn.
    _matrices = std::make_shared<engine::GraphicsBuffer>(engine::GraphicsBufferTarget::Structured, std::max(next, 1),
                                                         static_cast<int>(sizeof(engine::Matrix4x4)));
}

void GranularPileDrawingSlots::Write(const PilePatchInstances& patch, int start) {
    _staging.assign(static_cast<std::size_t>(SlotsOf(patch)), engine::Matrix4x4{0.0f});
    std::size_t slot = 0;
    for (const PileRenderBatch& batch : patch.Batches) {
        for (int i = 0; i < batch.Count; ++i) {
            _staging[slot + static_cast<std::size_t>(i)] =
                patch.Instances[static_cast<std::size_t>(batch.Start + i)].objectToWorld;
        }
        slot += static_cast<std::size_t>(Aligned(batch.Count));
    }
    // Overwrites only the slots in use; older matrices may remain in the rest of the room, where
    // no batch reaches.
    _matrices->SetData(std::span<const engine::Matrix4x4>(_staging), start);
}

} // namespace velmora
