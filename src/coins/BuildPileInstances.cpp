#include "coins/BuildPileInstances.h"

#include "coins/GranularPileModel.h"
#include "coins/PileGrid.h"

#include "engine/core/Assert.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace velmora {

namespace {

/// Slack beyond one coin of air between a stack and the slab above it within which the slab still hides it.
constexpr float SlabClearanceTolerance = 0.001f;
/// Open air narrower than this beside a band does not show it.
constexpr float OpeningTolerance = 0.001f;
/// Top coins of a stack whose sides a neighbour's open air must reach to show them.
constexpr float VisibleBandCoins = 6.0f;
/// Entries of a patch's last list searched ahead for a coin shown again.
constexpr std::size_t MatchLookahead = 8;
/// Most groups a patch's coins are copied out by; a patch spanning more is merge-sorted.
constexpr std::size_t GroupsCopiedOut = 8;
/// Patches to build at most on the calling thread alone; more are built in parallel.
constexpr std::size_t PatchesOnCallingThread = 2;

std::int64_t GroupOf(int patch, float worldY) {
    const auto band = static_cast<std::int32_t>(std::floor(worldY / BuildPileInstances::BandHeight));
    return (static_cast<std::int64_t>(patch) << 32) | static_cast<std::int64_t>(static_cast<std::uint32_t>(band));
}

bool SamePose(const GranularCoinPose& a, const GranularCoinPose& b) {
    return a.Id == b.Id && a.Position == b.Position && a.Rotation == b.Rotation;
}

/// Fills `sorted` with `placed` stably sorted by group. A patch spans a few height bands, so each group's coins are
/// copied out in build order, groups ascending, instead of merge-sorting the whole list.
void SortByGroup(std::span<const PileRenderInstance> placed, std::vector<PileRenderInstance>& sorted) {
    std::array<std::int64_t, GroupsCopiedOut> groups{};
    std::size_t count = 0;
    for (const PileRenderInstance& instance : placed) {
        if (std::find(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(count), instance.Group) !=
            groups.begin() + static_cast<std::ptrdiff_t>(count)) {
            continue;
        }
        if (count == groups.size()) {
            sorted.assign(placed.begin(), placed.end());
            std::ranges::stable_sort(sorted, {}, &PileRenderInstance::Group);
            return;
        }
        // Kept ascending as they are found.
        std::size_t at = count++;
        for (; at > 0 && groups[at - 1] > instance.Group; --at) {
            groups[at] = groups[at - 1];
        }
        groups[at] = instance.Group;
    }
    sorted.clear();
    for (std::size_t g = 0; g < count; ++g) {
        for (const PileRenderInstance& instance : placed) {
            if (instance.Group == groups[g]) {
                sorted.push_back(instance);
            }
        }
    }
}

} // namespace

void BuildPileInstances::Execute() {
    if (Batches == nullptr || (Instances == nullptr && Patches == nullptr)) {
        throw std::invalid_argument("Pile drawing needs its output lists.");
    }
    const int patchesPerRow = (Size + PatchColumns - 1) / PatchColumns;
    const auto patchCount = static_cast<std::size_t>(patchesPerRow) * static_cast<std::size_t>(patchesPerRow);
    std::vector<PilePatchInstances> unkept;
    std::vector<PilePatchInstances>& patches = Patches != nullptr ? *Patches : unkept;
    const bool kept = patches.size() == patchCount;
    if (!kept) {
        patches.clear();
        patches.resize(patchCount);
    }
    VELMORA_ASSERT(ChangedColumns.empty() || ChangedColumns.size() == static_cast<std::size_t>(Size * Size),
                   "Changed columns must cover the grid");
    std::vector<int> listed;
    listed.reserve(patchCount);
    for (std::size_t patch = 0; patch < patchCount; ++patch) {
        if (kept && !ChangedColumns.empty() && !Touched(static_cast<int>(patch))) {
            patches[patch].Rebuilt = false;
        } else {
            listed.push_back(static_cast<int>(patch));
        }
    }
    // A dig touches a patch or two: those are built here rather than handed to workers that must first wake up.
    if (listed.size() <= PatchesOnCallingThread) {
        std::vector<GranularCoinPose> shown;
        for (const int patch : listed) {
            Build(patch, patches[static_cast<std::size_t>(patch)], shown);
        }
    } else {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, listed.size()),
                          [&](const tbb::blocked_range<std::size_t>& range) {
                              std::vector<GranularCoinPose> shown;
                              for (std::size_t i = range.begin(); i != range.end(); ++i) {
                                  Build(listed[i], patches[static_cast<std::size_t>(listed[i])], shown);
                              }
                          });
    }
    Batches->clear();
    int offset = 0;
    for (const PilePatchInstances& built : patches) {
        for (PileRenderBatch batch : built.Batches) {
            batch.Start += offset;
            Batches->push_back(batch);
        }
        offset += static_cast<int>(built.Instances.size());
    }
    if (Instances != nullptr) {
        JoinInstances(patches, *Instances);
    }
}

void BuildPileInstances::JoinInstances(std::span<const PilePatchInstances> patches,
                                       std::vector<PileRenderInstance>& instances) {
    instances.clear();
    for (const PilePatchInstances& built : patches) {
        instances.insert(instances.end(), built.Instances.begin(), built.Instances.end());
    }
}

// Whether a column of the patch, or a neighbour of one (whose coins decide its side poses and slabs), changed.
bool BuildPileInstances::Touched(int patch) const {
    const int patchesPerRow = (Size + PatchColumns - 1) / PatchColumns;
    const int x0 = (patch % patchesPerRow) * PatchColumns;
    const int z0 = (patch / patchesPerRow) * PatchColumns;
    for (int z = std::max(0, z0 - 1); z < std::min(Size, z0 + PatchColumns + 1); ++z) {
        for (int x = std::max(0, x0 - 1); x < std::min(Size, x0 + PatchColumns + 1); ++x) {
            if (ChangedColumns[static_cast<std::size_t>(x + z * Size)] != 0) {
                return true;
            }
        }
    }
    return false;
}

void BuildPileInstances::Build(int patch, PilePatchInstances& built, std::vector<GranularCoinPose>& shown) const {
    shown.clear();
    Gather(patch, shown);
    built.Rebuilt = !std::ranges::equal(shown, built.Shown, SamePose);
    if (built.Rebuilt) {
        built.Shown.swap(shown);
        Place(patch, shown, built);
    }
}

void BuildPileInstances::Gather(int patch, std::vector<GranularCoinPose>& shown) const {
    const int patchesPerRow = (Size + PatchColumns - 1) / PatchColumns;
    const int x0 = (patch % patchesPerRow) * PatchColumns;
    const int z0 = (patch / patchesPerRow) * PatchColumns;
    for (int z = z0; z < std::min(Size, z0 + PatchColumns); ++z) {
        for (int x = x0; x < std::min(Size, x0 + PatchColumns); ++x) {
            const int column = x + z * Size;
            const auto c = static_cast<std::size_t>(column);
            for (int layer = Starts[c]; layer < Starts[c + 1]; ++layer) {
                const auto l = static_cast<std::size_t>(layer);
                if (!ShellIsEnclosed(layer, column)) {
                    for (std::size_t k = 0; k < GranularPileModel::ShellLayers; ++k) {
                        const GranularCoinPose& coin = Poses[l * GranularPileModel::ShellLayers + k];
                        if (coin.Id >= 0) {
                            shown.push_back(coin);
                        }
                    }
                }
                const auto sides = Sides.subspan(static_cast<std::size_t>(SideStarts[l]),
                                                 static_cast<std::size_t>(SideStarts[l + 1] - SideStarts[l]));
                shown.insert(shown.end(), sides.begin(), sides.end());
            }
        }
    }
}

void BuildPileInstances::Place(int patch, std::span<const GranularCoinPose> previous, PilePatchInstances& built) const {
    // A dig or an easing stack changes a few columns of a patch: the poses before the first change and after the
    // last keep their place at the ends of the list, and so their instances.
    const std::span<const GranularCoinPose> shown = built.Shown;
    const std::size_t kept = built.Placed.size() == previous.size() ? std::min(shown.size(), previous.size()) : 0;
    std::size_t head = 0;
    while (head < kept && SamePose(shown[head], previous[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (head + tail < kept && SamePose(shown[shown.size() - 1 - tail], previous[previous.size() - 1 - tail])) {
        ++tail;
    }
    built.Instances.assign(built.Placed.begin(), built.Placed.begin() + static_cast<std::ptrdiff_t>(head));
    // Between them most coins are the ones shown before, a few entries on at most (a dig or a slide shifts the
    // list), often only raised or lowered by their easing: such a coin keeps its instance, or its matrix's turn and
    // scale with the new place, which is what placing it afresh gives to the last bit.
    const bool matching = built.Placed.size() == previous.size();
    std::size_t before = head;
    const std::size_t beforeEnd = previous.size() - tail;
    for (std::size_t i = head; i + tail < shown.size(); ++i) {
        const GranularCoinPose& coin = shown[i];
        std::size_t match = before;
        const std::size_t lookEnd = std::min(beforeEnd, before + MatchLookahead);
        while (matching && match < lookEnd && previous[match].Id != coin.Id) {
            ++match;
        }
        if (matching && match < lookEnd && previous[match].Rotation == coin.Rotation) {
            built.Instances.push_back(SamePose(previous[match], coin) ? built.Placed[match]
                                                                      : Moved(patch, coin, built.Placed[match]));
            before = match + 1;
        } else {
            built.Instances.push_back(Instance(patch, coin));
        }
    }
    built.Instances.insert(built.Instances.end(), built.Placed.end() - static_cast<std::ptrdiff_t>(tail),
                           built.Placed.end());
    built.Placed.swap(built.Instances);
    SortByGroup(built.Placed, built.Instances);
    CutBatches(built);
}

PileRenderInstance BuildPileInstances::Moved(int patch, const GranularCoinPose& coin,
                                             const PileRenderInstance& placed) const {
    // The matrix's turn and scale come from the coin's rotation alone; its last column is the world position.
    const engine::Vector3 position = engine::Mat4::MultiplyPoint(World, coin.Position);
    PileRenderInstance moved = placed;
    moved.objectToWorld[3] = engine::Vector4{position, 1.0f};
    moved.Group = GroupOf(patch, position.y);
    return moved;
}

PileRenderInstance BuildPileInstances::Instance(int patch, const GranularCoinPose& coin) const {
    const engine::Vector3 position = engine::Mat4::MultiplyPoint(World, coin.Position);
    const engine::Quaternion rotation = WorldRotation * coin.Rotation * MeshRotation;
    return PileRenderInstance{engine::Mat4::TRS(position, rotation, Scale), GroupOf(patch, position.y)};
}

void BuildPileInstances::CutBatches(PilePatchInstances& built) const {
    const std::vector<PileRenderInstance>& instances = built.Instances;
    built.Batches.clear();
    const int count = static_cast<int>(instances.size());
    int start = 0;
    while (start < count) {
        const std::int64_t group = instances[static_cast<std::size_t>(start)].Group;
        engine::Vector3 low{std::numeric_limits<float>::infinity()};
        engine::Vector3 high{-std::numeric_limits<float>::infinity()};
        int end = start;
        while (end < count && end - start < PileRenderBatch::MaximumCount &&
               instances[static_cast<std::size_t>(end)].Group == group) {
            const engine::Matrix4x4& m = instances[static_cast<std::size_t>(end)].objectToWorld;
            const engine::Vector3 centre = engine::Mat4::MultiplyPoint(m, MeshCenter);
            engine::Vector3 half{0.0f};
            for (int axis = 0; axis < 3; ++axis) {
                for (int j = 0; j < 3; ++j) {
                    half[axis] += std::abs(m[j][axis]) * MeshExtents[j];
                }
            }
            low = glm::min(low, centre - half);
            high = glm::max(high, centre + half);
            ++end;
        }
        built.Batches.push_back(
            PileRenderBatch{start, end - start, engine::Bounds{(low + high) * 0.5f, (high - low) * 0.5f}});
        start = end;
    }
}

bool BuildPileInstances::ShellIsEnclosed(int layer, int column) const {
    const auto l = static_cast<std::size_t>(layer);
    const float ceiling = Ceilings[l];
    if (std::isinf(ceiling)) {
        return false;
    }
    const float base = Bases[l];
    const float top = base + Rise * static_cast<float>(Counts[l]);
    if (ceiling - top > Rise + SlabClearanceTolerance) {
        return false;
    }
    const int x = column % Size;
    const int z = column / Size;
    if (x == 0 || z == 0 || x == Size - 1 || z == Size - 1) {
        return false;
    }
    const float bottom = std::max(base, top - VisibleBandCoins * Rise);
    const int neighbours[6][2] = {{x - 1, z}, {x + 1, z},
                                  {x, z - 1}, {PileGrid::DiagonalX(x, z), z - 1},
                                  {x, z + 1}, {PileGrid::DiagonalX(x, z), z + 1}};
    for (const auto& [nx, nz] : neighbours) {
        if (Opening(nx + nz * Size, bottom, top)) {
            return false;
        }
    }
    return true;
}

bool BuildPileInstances::Opening(int column, float bottom, float top) const {
    const auto c = static_cast<std::size_t>(column);
    for (int layer = Starts[c]; layer < Starts[c + 1]; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        const float surface = Bases[l] + Rise * static_cast<float>(Counts[l]);
        if (std::max(bottom, surface) < std::min(top, Ceilings[l]) - OpeningTolerance) {
            return true;
        }
    }
    return false;
}

} // namespace velmora
