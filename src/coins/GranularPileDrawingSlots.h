#pragma once

#include "coins/PilePatchInstances.h"

#include "engine/math/Matrix.h"
#include "engine/render/GraphicsBuffer.h"

#include <memory>
#include <span>
#include <vector>

namespace velmora {

/// Where the granular pile's drawn coins lie in device memory: one matrix buffer kept from frame to frame, with a
/// run of slots per 8 x 8-column patch (room to grow included) and every batch starting on the alignment an
/// instanced draw from a buffer needs. After a build only the patches that were placed again are written; a patch
/// that outgrows its room lays every patch out again in a new buffer. Owned by the pile's drawing; main thread only.
class GranularPileDrawingSlots {
public:
    /// Brings the buffer up to date with `patches` as the last instance build left them (their `Rebuilt` marks say
    /// which changed). The batch starts follow the patches' batches in patch order.
    void Upload(std::span<const PilePatchInstances> patches);
    /// Forgets the buffer and the layout.
    void Release();

    /// The matrix buffer the batches are drawn from (null before the first upload).
    const std::shared_ptr<engine::GraphicsBuffer>& Matrices() const { return _matrices; }
    /// The buffer element of each batch's first matrix, in the order of the joined batch list.
    std::span<const int> BatchStarts() const { return _batchStarts; }

private:
    /// A patch's slots: the first buffer element and how many it may fill.
    struct Room {
        int start = 0;
        int size = 0;
    };

    bool Fits(std::span<const PilePatchInstances> patches) const;
    void LayOut(std::span<const PilePatchInstances> patches);
    void Write(const PilePatchInstances& patch, int start);

    std::shared_ptr<engine::GraphicsBuffer> _matrices;
    std::vector<Room> _rooms;
    std::vector<int> _batchStarts;
    std::vector<engine::Matrix4x4> _staging;
};

} // namespace velmora
