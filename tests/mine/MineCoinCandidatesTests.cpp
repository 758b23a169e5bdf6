// The candidate selection, whose per-chunk work runs on worker threads and reuses pose caches between selections,
// against a plain one-thread selection made afresh from the model each time, over a sequence of digs.
#include "mine/MineCoinCandidates.h"
#include "mine/MineCoinCulling.h"
#include "mine/MineCoinField.h"
#include "mine/MineSurfaceChunk.h"

#include "mine/MineFieldFixture.h"

#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace velmora::test {
namespace {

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

class MineCandidatesTest : public MineFieldTest {};

TEST_F(MineCandidatesTest, WhileDiggingTheThreadedSelectionEqualsAFreshOneThreadSelection) {
    MineCoinField& field = Field();
    field.Initialize();
    ASSERT_NE(field.Model(), nullptr);
    MinePileModel& model = *field.Model();
    const std::vector<MineSurfaceChunk*> chunks(field.Chunks().begin(), field.Chunks().end());
    ASSERT_GT(chunks.size(), 100u);
    engine::GameObject& object = engine::GameObject::Create("Eye");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetFarClipPlane(200.0f);
    const float projection = MineCoinCulling::Projection(camera.PixelHeight(), camera.FieldOfView());

    MineCoinCandidates candidates;
    int passedOver = 0;
    for (int dig = 0; dig < 24; ++dig) {
        // Dig 32 coins from a stack that wanders over the carpet, relax once and rebuild the changed surfaces.
        int cell = (dig * 7919) % static_cast<int>(model.Cells().size());
        while (model.Count(cell) <= 8) {
            cell = (cell + 1) % static_cast<int>(model.Cells().size());
        }
        const engine::Vector3 point{model.Center(cell).x, model.Height(cell), model.Center(cell).z};
        std::vector<MineCoinPose> feedback;
        ASSERT_GT(field.ExtractAt(point, 0.5f, 32, feedback), 0);
        model.Step(MineCoinField::StepBudget);
        field.RefreshSurfaces(false);

        object.GetTransform().SetPosition({point.x - 3.0f, 2.0f + static_cast<float>(dig % 5) * 3.0f, point.z - 6.0f});
        object.GetTransform().LookAt(point);
        for (const std::size_t budget : {std::size_t{60000}, std::size_t{5000}}) {
            SCOPED_TRACE(testing::Message() << "dig " << dig << ", budget " << budget);
            const Selection expected = SelectInOneThread(model, chunks, camera, projection, budget);
            candidates.Select(model, chunks, camera.CalculateFrustumPlanes(), object.GetTransform().Position(),
                              object.GetTransform().Forward(), projection, static_cast<int>(budget));
            ASSERT_EQ(candidates.Instances().size(), expected.instances.size());
            EXPECT_EQ(std::memcmp(candidates.Instances().data(), expected.instances.data(),
                                  expected.instances.size() * sizeof(MineRenderInstance)),
                      0);
            EXPECT_EQ(candidates.LooseCandidateCount(), expected.loose);
            for (std::size_t i = 0; i < chunks.size(); ++i) {
                EXPECT_EQ(chunks[i]->HasCoinCoverage(), expected.covered[i]) << "chunk " << i;
            }
            passedOver += expected.passedOver;
        }
    }
    EXPECT_GT(passedOver, 0) << "some views must pass chunks over, so that is compared too";
}

} // namespace
} // namespace velmora::test
