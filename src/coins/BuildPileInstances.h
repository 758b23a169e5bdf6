#pragma once

#include "coins/GranularCoinPose.h"
#include "coins/PilePatchInstances.h"
#include "coins/PileRenderBatch.h"
#include "coins/PileRenderInstance.h"

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

/// Builds the granular pile's drawn coins and their draw batches from the model's poses: the five pose slots of
/// every layer that a slab does not hide, and every side pose, each placed in the world and keyed by its 8 x 8-column
/// patch and 4-unit height band; then sorts them by that key and cuts runs of one key into batches of at most
/// 1,023 with their world bounds. Patches are built in parallel and joined in patch order, so the lists are the same
/// as one thread would make; with `Patches` given, a patch whose shown poses match its kept ones is reused as it
/// stands, and each patch's `Rebuilt` mark tells whether this build placed it again. Runs to completion before
/// returning; the inputs are views of the model's arrays (pile-local), the outputs are the caller's lists (cleared
/// first).
struct BuildPileInstances {
    /// Columns of the grid per patch side.
    static constexpr int PatchColumns = 8;
    /// Height of a band, world units.
    static constexpr float BandHeight = 4.0f;

    /// The model's pose slots (five per layer) and side poses.
    std::span<const GranularCoinPose> Poses;
    std::span<const GranularCoinPose> Sides;
    /// Column of each layer.
    std::span<const int> Columns;
    /// Start of each layer's side poses; the last entry is the side list's length.
    std::span<const int> SideStarts;
    /// First layer of each column; the last entry is the layer count.
    std::span<const int> Starts;
    /// Coins per layer.
    std::span<const int> Counts;
    /// Base and ceiling height of each layer's air space, pile-local (the ceiling +infinity when open).
    std::span<const float> Bases;
    std::span<const float> Ceilings;
    /// Output: the drawn coins, sorted by `Group`. May be null when `Patches` is given: the patches hold the same
    /// coins, and `JoinInstances` lists them when they are wanted as one list.
    std::vector<PileRenderInstance>* Instances = nullptr;
    /// Output: the draw batches over `Instances`.
    std::vector<PileRenderBatch>* Batches = nullptr;
    /// Optional: each patch's drawn coins from the last build with the same placement, scale and mesh (the caller
    /// empties it when any of those change); brought up to date. Without it every patch is built.
    std::vector<PilePatchInstances>* Patches = nullptr;
    /// Optional, with `Patches` kept from the last build: per column of the grid, nonzero when its poses or coins
    /// may differ from that build's. A patch none of whose columns or their neighbours is marked keeps its instances
    /// without being gathered again. Empty: every patch is gathered and compared with its kept poses.
    std::span<const std::uint8_t> ChangedColumns = {};
    /// The pile's local-to-world matrix and world rotation.
    engine::Matrix4x4 World{1.0f};
    engine::Quaternion WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The rotation that lays the coin mesh flat; applied first.
    engine::Quaternion MeshRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Scale of the coin mesh.
    engine::Vector3 Scale{1.0f, 1.0f, 1.0f};
    /// The coin mesh's local bounding box: centre and half-extents.
    engine::Vector3 MeshCenter{0.0f, 0.0f, 0.0f};
    engine::Vector3 MeshExtents{0.5f, 0.5f, 0.5f};
    /// Columns per side of the grid.
    int Size = 0;
    /// Height one coin takes in a layer (the model's `PackedRise`), pile-local.
    float Rise = 0.0f;

    /// Fills `Instances` and `Batches`. Throws std::invalid_argument("Pile drawing needs its output lists.") when
    /// `Batches` is missing, or `Instances` without `Patches` to hold the coins instead.
    void Execute();
    /// Clears `instances` and appends the drawn coins of `patches` in patch order: the `Instances` list of the build
    /// that left them.
    static void JoinInstances(std::span<const PilePatchInstances> patches, std::vector<PileRenderInstance>& instances);

    /// True when the layer's top coins cannot be seen: a slab lies within about one coin above its stack, the
    /// column is not on the grid's border and none of the six neighbouring columns has open air beside the band of
    /// the six top coins.
    bool ShellIsEnclosed(int layer, int column) const;
    /// True when some layer of `column` has open air (above its coins, below its ceiling) overlapping the height
    /// range `bottom` .. `top` by more than 0.001.
    bool Opening(int column, float bottom, float top) const;

private:
    bool Touched(int patch) const;
    void Build(int patch, PilePatchInstances& built, std::vector<GranularCoinPose>& shown) const;
    void Gather(int patch, std::vector<GranularCoinPose>& shown) const;
    void Place(int patch, std::span<const GranularCoinPose> previous, PilePatchInstances& built) const;
    PileRenderInstance Instance(int patch, const GranularCoinPose& coin) const;
    PileRenderInstance Moved(int patch, const GranularCoinPose& coin, const PileRenderInstance& placed) const;
    void CutBatches(PilePatchInstances& built) const;
};

} // namespace velmora
