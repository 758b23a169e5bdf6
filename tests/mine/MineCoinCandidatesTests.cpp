// The candidate selection, which reuses pose caches and the places of unchanged chunks between selections, against a
// plain one-thread selection made afresh from the model each time, over a sequence of digs; and the processor's
// culling, which takes whole chunks at once where it can, against culling each candidate on its own.
#include "mine/MineCoinCandidates.h"
#include "mine/MineCoinCulling.h"
#include "mine/MineCoinField.h"
#include "mine/MineSurfaceChunk.h"
#include "mine/MineVisibleCoins.h"

#include "mine/MineFieldFixture.h"

#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace velmora::test {
namespace {

/// Whether both lists hold the same values bit for bit, in the same order.
template <typename T> bool SameBytes(std::span<const T> actual, const std::vector<T>& expected) {
    return actual.size() == expected.size() &&
           (expected.empty() || std::memcmp(actual.data(), expected.data(), expected.size() * sizeof(T)) == 0);
}

struct Selection {
    std::vector<MineRenderInstance> instances;
    int loose = 0;
    std::vector<bool> covered;
    /// Chunks in view whose stacked coins did not fit.
    int passedOver = 0;
};

/// The selection as a single thread makes it: chunks in view nearest first, their loose coins that pass the view
/// within the budget, then whole chunks of stacked coins that fit the room left.
Selection SelectInOneThread(const MinePileModel& model, const std::vector<MineSurfaceChunk*>& chunks,
                            const engine::Camera& camera, float projection, std::size_t budget) {
    const engine::Vector3 eye = camera.GetTransform().Position();
    const engine::FrustumPlanes planes = camera.CalculateFrustumPlanes();
    const MineCoinCulling culling(planes, eye, camera.GetTransform().Forward(), projection);
    struct Entry {
        float distance;
        std::size_t index;
    };
    std::vector<Entry> ordered;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        engine::Bounds box = chunks[i]->WorldBounds();
        box.Expand(0.6f);
        if (engine::Frustum::TestPlanesAABB(planes, box)) {
            ordered.push_back({chunks[i]->WorldBounds().SqrDistance(eye), i});
        }
    }
    std::sort(ordered.begin(), ordered.end(), [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    const auto coins = [&](const MineSurfaceChunk& chunk, bool loose) {
        std::vector<MineRenderInstance> list;
        for (const int cell : chunk.Cells()) {
            if ((model.Count(cell) <= MineCoinField::LooseLayers) == loose) {
                for (int k = 0; k < std::min(4, model.Count(cell)); ++k) {
                    list.emplace_back(model.Pose(cell, k), model.Pitch() * 1.5f);
                }
            }
        }
        return list;
    };
    Selection selection;
    selection.covered.assign(chunks.size(), false);
    for (const Entry& entry : ordered) {
        for (const MineRenderInstance& coin : coins(*chunks[entry.index], true)) {
            if (selection.instances.size() >= budget) {
                break;
            }
            if (culling.Classify(coin) != MineCoinSize::Dropped) {
                selection.instances.push_back(coin);
                ++selection.loose;
            }
        }
    }
    for (const Entry& entry : ordered) {
        if (selection.instances.size() >= budget) {
            break;
        }
        const std::vector<MineRenderInstance> stacked = coins(*chunks[entry.index], false);
        if (stacked.size() <= budget - selection.instances.size()) {
            selection.instances.insert(selection.instances.end(), stacked.begin(), stacked.end());
            selection.covered[entry.index] = !stacked.empty();
        } else {
            ++selection.passedOver;
        }
    }
    return selection;
}

class MineCandidatesTest : public MineFieldTest {
public:
    /// Digs 32 coins from a stack that wanders over the carpet, relaxes once and rebuilds the changed surfaces;
    /// returns the point dug.
    engine::Vector3 Dig(MineCoinField& field, int dig) {
        MinePileModel& model = *field.Model();
        int cell = (dig * 7919) % static_cast<int>(model.Cells().size());
        while (model.Count(cell) <= 8) {
            cell = (cell + 1) % static_cast<int>(model.Cells().size());
        }
        const engine::Vector3 point{model.Center(cell).x, model.Height(cell), model.Center(cell).z};
        std::vector<MineCoinPose> feedback;
        EXPECT_GT(field.ExtractAt(point, 0.5f, 32, feedback), 0);
        model.Step(MineCoinField::StepBudget);
        field.RefreshSurfaces(false);
        return point;
    }

    engine::Camera& Eye() {
        engine::GameObject& object = engine::GameObject::Create("Eye");
        auto& camera = object.AddComponent<engine::Camera>();
        camera.SetFarClipPlane(200.0f);
        return camera;
    }
};

TEST_F(MineCandidatesTest, WhileDiggingTheCachedSelectionEqualsAFreshOneThreadSelection) {
    MineCoinField& field = Field();
    field.Initialize();
    ASSERT_NE(field.Model(), nullptr);
    MinePileModel& model = *field.Model();
    const std::vector<MineSurfaceChunk*> chunks(field.Chunks().begin(), field.Chunks().end());
    ASSERT_GT(chunks.size(), 100u);
    engine::Camera& camera = Eye();
    engine::GameObject& object = camera.GetGameObject();
    const float projection = MineCoinCulling::Projection(camera.PixelHeight(), camera.FieldOfView());

    MineCoinCandidates candidates;
    std::vector<MineRenderInstance> kept;
    int passedOver = 0;
    for (int dig = 0; dig < 24; ++dig) {
        const engine::Vector3 point = Dig(field, dig);
        object.GetTransform().SetPosition({point.x - 3.0f, 2.0f + static_cast<float>(dig % 5) * 3.0f, point.z - 6.0f});
        object.GetTransform().LookAt(point);
        // The same budget twice finds every chunk in place the second time; after a smaller budget, chunks must be
        // copied again into the room that the smaller selection gave up.
        for (const std::size_t budget :
             {std::size_t{60000}, std::size_t{60000}, std::size_t{5000}, std::size_t{60000}}) {
            SCOPED_TRACE(testing::Message() << "dig " << dig << ", budget " << budget);
            const Selection expected = SelectInOneThread(model, chunks, camera, projection, budget);
            candidates.Select(model, chunks, camera.CalculateFrustumPlanes(), object.GetTransform().Position(),
                              object.GetTransform().Forward(), projection, static_cast<int>(budget));
            EXPECT_TRUE(SameBytes<MineRenderInstance>(candidates.Instances(), expected.instances));
            // A kept copy (the device's) that takes only the written stretches holds the same candidates.
            MineRenderInstance unwritten;
            unwritten.scale = -1.0f;
            kept.resize(candidates.Instances().size(), unwritten);
            for (const MineCoinCandidates::Stretch& written : candidates.Written()) {
                std::copy_n(candidates.Instances().begin() + static_cast<std::ptrdiff_t>(written.first), written.count,
                            kept.begin() + static_cast<std::ptrdiff_t>(written.first));
            }
            EXPECT_TRUE(SameBytes<MineRenderInstance>(kept, expected.instances));
            EXPECT_EQ(candidates.LooseCandidateCount(), expected.loose);
            for (std::size_t i = 0; i < chunks.size(); ++i) {
                EXPECT_EQ(chunks[i]->HasCoinCoverage(), expected.covered[i]) << "chunk " << i;
            }
            passedOver += expected.passedOver;
        }
    }
    EXPECT_GT(passedOver, 0) << "some views must pass chunks over, so that is compared too";
}

TEST_F(MineCandidatesTest, WhileDiggingTheCullingEqualsCullingEachCandidateOnItsOwn) {
    MineCoinField& field = Field();
    field.Initialize();
    ASSERT_NE(field.Model(), nullptr);
    const MinePileModel& model = *field.Model();
    engine::Camera& camera = Eye();
    engine::Transform& eye = camera.GetGameObject().GetTransform();
    const float projection = MineCoinCulling::Projection(camera.PixelHeight(), camera.FieldOfView());

    MineCoinCandidates candidates;
    MineVisibleCoins visible;
    int taken = 0;
    int dropped = 0;
    int mixed = 0;
    for (int dig = 0; dig < 16; ++dig) {
        const engine::Vector3 point = Dig(field, dig);
        // Low and high views, some looking past the dig, so chunks lie wholly inside, across the frustum's sides and
        // across the 40-pixel border.
        eye.SetPosition({point.x - 2.0f, 1.0f + static_cast<float>(dig % 4) * 4.0f, point.z - 5.0f});
        eye.LookAt(point + engine::Vector3{static_cast<float>(dig % 3) * 4.0f, 0.0f, 0.0f});
        const engine::FrustumPlanes planes = camera.CalculateFrustumPlanes();
        const MineCoinCulling culling(planes, eye.Position(), eye.Forward(), projection);
        candidates.Select(model, field.Chunks(), planes, eye.Position(), eye.Forward(), projection, 60000);
        visible.Cull(culling, candidates);

        std::vector<engine::Matrix4x4> close;
        std::vector<engine::Matrix4x4> distant;
        for (const MineRenderInstance& coin : candidates.Instances()) {
            const MineCoinSize size = culling.Classify(coin);
            if (size == MineCoinSize::Close) {
                close.push_back(coin.Matrix());
            } else if (size == MineCoinSize::Distant) {
                distant.push_back(coin.Matrix());
            }
        }
        SCOPED_TRACE(testing::Message() << "dig " << dig);
        EXPECT_TRUE(SameBytes(visible.Close(), close));
        EXPECT_TRUE(SameBytes(visible.Distant(), distant));
        // Written in groups of 5 matrices 8 slots apart, each list holds the same matrices, the gaps untouched.
        const engine::Matrix4x4 untouched(-1.0f);
        std::vector<engine::Matrix4x4> grouped((close.size() / 5 + 1) * 8 + (distant.size() / 5 + 1) * 8, untouched);
        engine::Matrix4x4* const distantFirst = grouped.data() + (close.size() / 5 + 1) * 8;
        visible.Write(candidates, {grouped.data(), 5, 8}, {distantFirst, 5, 8});
        for (const auto& [first, expected] : {std::pair{grouped.data(), &close}, std::pair{distantFirst, &distant}}) {
            std::vector<engine::Matrix4x4> read;
            for (std::size_t i = 0; i < expected->size(); ++i) {
                read.push_back(first[i / 5 * 8 + i % 5]);
                if (i % 5 == 0) {
                    EXPECT_EQ(std::memcmp(&first[i / 5 * 8 + 5], &untouched, sizeof(untouched)), 0) << "gap " << i;
                }
            }
            EXPECT_TRUE(SameBytes<engine::Matrix4x4>(read, *expected));
        }
        for (const MineCoinCandidates::Run& run : candidates.Runs()) {
            const std::optional<MineCoinSize> all = culling.ClassifyAll(run.centres, run.scale);
            taken += all && *all != MineCoinSize::Dropped ? 1 : 0;
            dropped += all && *all == MineCoinSize::Dropped ? 1 : 0;
            mixed += all ? 0 : 1;
        }
    }
    EXPECT_GT(taken, 0) << "chunks drawn whole are compared";
    EXPECT_GT(dropped, 0) << "chunks dropped whole are compared";
    EXPECT_GT(mixed, 0) << "chunks culled coin by coin are compared";
}

} // namespace
} // namespace velmora::test
