/*
 * Builds a pile component in a physics scene and checks it from outside: boxes under the grid
 * become air spaces in its model, casts hit its surface, and frames carry its flow and collision
 * forward. Several tests change the model directly to imitate a scoop, then watch how the
 * component follows. Model() is null after a reconfiguration or a shutdown, so a pointer to the
 * model has to be fetched again after either. The usual pile of 8 x 8 columns with 20 coins each
 * gives the 1280 coins that the counts start from.
 */
#include "coins/GranularCoinPile.h"

#include "coins/PileGrid.h"
#include "coins/PileSceneFixture.h"

#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmora {
namespace {

using test::PileScene;

// Ceiling of a space with nothing above it. Being infinite, it needs its own comparison in
// ExpectSpaces.
constexpr float Open = std::numeric_limits<float>::infinity();

struct Space {
    float base;
    float ceiling;
};

// Walks the half-open range from LayerStart to LayerEnd, so the spaces come out in layer order.
// The expected lists run from the lowest space up and therefore check that order too.
std::vector<Space> SpacesOf(const GranularPileModel& model, int column) {
    std::vector<Space> spaces;
    for (int layer = model.LayerStart(column); layer < model.LayerEnd(column); ++layer) {
        spaces.push_back({model.LayerBase(layer), model.LayerCeiling(layer)});
    }
    return spaces;
}

// Columns are numbered row by row: x 6, z 1 on a grid of 8 is column 14.
void ExpectSpaces(const GranularPileModel& model, int x, int z, const std::vector<Space>& expected) {
    const std::vector<Space> spaces = SpacesOf(model, x + z * model.Size());
    // A wrong number of spaces ends the check here, before the loop could index past the end of
    // the expected list. It leaves just this helper; the calling test goes on with its next
    // column.
    ASSERT_EQ(spaces.size(), expected.size()) << "column " << x << "," << z;
    for (std::size_t k = 0; k < spaces.size(); ++k) {
        EXPECT_NEAR(spaces[k].base, expected[k].base, 1e-4f) << "column " << x << "," << z << " space " << k;
        // Infinity minus infinity is NaN, so an open ceiling is checked by kind and not by
        // distance.
        if (std::isinf(expected[k].ceiling)) {
            EXPECT_TRUE(std::isinf(spaces[k].ceiling)) << "column " << x << "," << z << " space " << k;
        } else {
            EXPECT_NEAR(spaces[k].ceiling, expected[k].ceiling, 1e-4f) << "column " << x << "," << z << " space " << k;
        }
    }
}

// Over a floor at y = 0 (8 x 8 columns, x from about -0.92 to 0.92, z from -0.74 to 0.74): a slab from 0.3 to 0.4
// under the low-x, low-z quarter, a slab from 0.7 to 0.78 under the high-x, low-z quarter, a solid block 0.6 high
// under the low-x, high-z quarter and a rail 4 cm wide along z through column x 5 of the high-z rows.
class PileSupportScene : public PileScene {
protected:
    void SetUp() override {
        PileScene::SetUp();
        MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
        MakeSlab("Low slab", {-1.5f, 0.3f, -1.5f}, {-0.2f, 0.4f, -0.05f});
        MakeSlab("High slab", {0.2f, 0.7f, -1.5f}, {1.5f, 0.78f, -0.05f});
        MakeSlab("Block", {-1.5f, 0.0f, 0.2f}, {-0.2f, 0.6f, 1.5f});
        // The rail is centred on column 5 of row 6, so a single probe down the middle of that
        // column would hit it. Its width of 0.04 is about a sixth of the 0.245 pitch.
        const float railX = PileGrid::CenterX(5, 6, 8, 0.245f);
        MakeSlab("Rail", {railX - 0.02f, 0.2f, 0.2f}, {railX + 0.02f, 0.25f, 1.5f});
    }
};

TEST_F(PileSupportScene, SlabsBlocksAndRailsBecomeTheRightAirSpaces) {
    GranularCoinPile& pile = MakePile(8, 20);
    const GranularPileModel& model = *pile.Model();

    ExpectSpaces(model, 0, 0, {{0.0f, 0.3f}, {0.4f, Open}});
    ExpectSpaces(model, 1, 1, {{0.0f, 0.3f}, {0.4f, Open}});
    ExpectSpaces(model, 7, 0, {{0.0f, 0.7f}, {0.78f, Open}});
    ExpectSpaces(model, 6, 1, {{0.0f, 0.7f}, {0.78f, Open}});
    // The block stands on the floor and leaves no space beneath it, so the column has one space,
    // starting at the block's top.
    ExpectSpaces(model, 0, 7, {{0.6f, Open}});
    ExpectSpaces(model, 1, 6, {{0.6f, Open}});
    ExpectSpaces(model, 5, 6, {{0.0f, Open}}); // a narrow rail is no floor
    ExpectSpaces(model, 4, 4, {{0.0f, Open}});
    EXPECT_EQ(pile.StaticColliders().size(), 5u) << "the pile's own collider is no support";
    EXPECT_NO_THROW(model.ValidateInventory());
}

TEST_F(PileSupportScene, CastsMeetThePileAsItsSurface) {
    GranularCoinPile& pile = MakePile(8, 20);
    const GranularPileModel& model = *pile.Model();
    // Column 36 stands on the open floor, column 0 has the low slab in it and 63 is the opposite
    // corner. The ray runs from 5 down to -5, far enough to find the floor if it missed the pile.
    for (const int column : {4 + 4 * 8, 0, 7 + 7 * 8}) {
        const engine::Vector3 top = model.Center(column);
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({top.x, 5.0f, top.z}, engine::Vec3::Down), 10.0f, hit));
        EXPECT_EQ(hit.collider, &pile.SurfaceCollider()) << column;
        EXPECT_NEAR(hit.point.y, top.y, 1e-3f) << column;
        engine::Vector3 normal;
        EXPECT_NEAR(pile.SampleSurface(top.x, top.z, normal), top.y, 1e-3f) << column;
        EXPECT_GT(normal.y, 0.5f);
    }
}

TEST_F(PileScene, WithoutStaticGeometryEveryColumnRestsOnTheFloor) {
    MakeSlab("Slab", {-1.0f, 0.3f, -1.0f}, {1.0f, 0.4f, 1.0f});
    engine::GameObject& object = engine::GameObject::Create("Granular pile");
    GranularCoinPile* pile = nullptr;
    {
        // The settings have to be in place before the model is built. Nothing calls Initialize
        // here: the model is there once the scope has closed.
        engine::BuildScope build;
        pile = &object.AddComponent<GranularCoinPile>();
        pile->ConfigureVolume(8, 0.245f, 0.055f);
        pile->ConfigureInventory(8 * 8 * 20, 0);
        pile->ConfigureSupports(false, engine::Physics::DefaultRaycastLayers);
    }
    EXPECT_EQ(pile->Model()->LayerCount(), 64);
    EXPECT_TRUE(pile->StaticColliders().empty());
}

TEST_F(PileScene, InitializeKeepsItsModelAndAuthoringBuildsAFreshPile) {
    GranularCoinPile& pile = MakePile(8, 20);
    GranularPileModel* first = pile.Model();
    GranularCoinPose coin;
    ASSERT_TRUE(first->ExtractTop(3, coin));

    // A second Initialize must not refill the pile: the same model stays, with 1280 coins less the
    // one taken.
    pile.Initialize();
    EXPECT_EQ(pile.Model(), first);
    EXPECT_EQ(pile.Model()->Remaining(), 1279);

    // New authoring values drop the model at once. The next Initialize builds one of 8 * 8 * 10 =
    // 640 coins whose ids start at 5.
    pile.ConfigureInventory(8 * 8 * 10, 5);
    EXPECT_EQ(pile.Model(), nullptr);
    pile.Initialize();
    ASSERT_NE(pile.Model(), nullptr);
    EXPECT_EQ(pile.Model()->Remaining(), 640);
    EXPECT_EQ(pile.Model()->FirstId(), 5);
}

TEST_F(PileScene, APileShutDownDuringARunIsNotRefilled) {
    GranularCoinPile& pile = MakePile(8, 20);
    pile.Shutdown();
    EXPECT_EQ(pile.Model(), nullptr);
#ifdef NDEBUG
    // With assertions compiled out, Initialize leaves the pile without a model and Extract takes
    // nothing. With them, the call dies, which the death test observes in a child process.
    pile.Initialize();
    EXPECT_EQ(pile.Model(), nullptr);
    std::vector<GranularCoinPose> feedback;
    EXPECT_EQ(pile.Extract({0.0f, 1.0f, 0.0f}, 1.0f, 10, feedback, false, -Open, std::nullopt, Open), 0);
#else
    EXPECT_DEATH(pile.Initialize(), "must not be refilled");
#endif
}

TEST_F(PileScene, TheFixedStepAddsAtMostATenthOfASecondAndThreeTicksAFrame) {
    GranularCoinPile& pile = MakePile(8, 20);
    GranularPileModel& model = *pile.Model();
    GranularCoinPose coin;
    ASSERT_TRUE(model.ExtractTop(10, coin));
    // While the poses ease after a change, every tick's pose update counts one pose revision.
    const auto ticksOf = [&](float dt) {
        const int before = model.PoseRevision();
        pile.Simulate(dt);
        return model.PoseRevision() - before;
    };

    EXPECT_EQ(ticksOf(0.03f), 1) << "no tick: one pose update of the frame instead";
    // The 0.5 s count as 0.1 s, so 0.13 s are due: three ticks of 1/30 s, with 0.03 s left.
    // Without that cap far more time would be left over, and the next short call would run more
    // than its one tick.
    EXPECT_EQ(ticksOf(0.5f), 3) << "0.03 + 0.1 s would be almost four ticks";
    EXPECT_EQ(ticksOf(0.005f), 1) << "the 0.03 s left over plus 0.005 s make one tick";
}

TEST_F(PileScene, FrameCollisionRebuildsWaitEightyMillisecondsButDirectOnesDoNot) {
    GranularCoinPile& pile = MakePile(8, 20);
    GranularPileModel& model = *pile.Model();
    const engine::MeshCollider& collider = pile.SurfaceCollider();
    const int layer = model.LayerStart(27);
    // The collider has its vertices in layer order, so the layer's index also finds the vertex at
    // its top.
    const auto colliderHeight = [&] { return collider.Vertices()[static_cast<std::size_t>(layer)].y; };
    ASSERT_NEAR(colliderHeight(), model.LayerCenter(layer).y, 1e-5f);
    // Paused, so that no flow refills the hole between frames; the collision still follows in unscaled time.
    engine::Time::setTimeScale(0.0f);

    // Lets more than 0.08 s pass since the pile was built, so the first change below has no wait
    // left to serve.
    engine::PlayerLoop::RunFrame(0.1);
    ASSERT_EQ(model.ExtractLayerTopRange(layer, 2), 2);
    engine::PlayerLoop::RunFrame(0.02);
    EXPECT_NEAR(colliderHeight(), model.LayerCenter(layer).y, 1e-5f) << "the first change is rebuilt at once";

    ASSERT_EQ(model.ExtractLayerTopRange(layer, 2), 2);
    engine::PlayerLoop::RunFrame(0.02);
    // Two coins of 0.055 lower the layer by 0.11, so a collider that has not followed yet stands
    // more than 0.1 too high.
    EXPECT_GT(colliderHeight(), model.LayerCenter(layer).y + 0.1f) << "within 0.08 s of the last rebuild";
    pile.RefreshCollision();
    EXPECT_NEAR(colliderHeight(), model.LayerCenter(layer).y, 1e-5f);

    ASSERT_EQ(model.ExtractLayerTopRange(layer, 2), 2);
    engine::PlayerLoop::RunFrames(5, 0.02);
    EXPECT_NEAR(colliderHeight(), model.LayerCenter(layer).y, 1e-5f) << "0.1 s later";
}

TEST_F(PileScene, TheEndingRefillIsAnEmptyPresentationCopyThatFillsAndRains) {
    GranularCoinPile& pile = MakePile(8, 20, {1.0f, 2.0f, 3.0f});
    engine::GameObject& stage = engine::GameObject::Create("Curse ending");
    GranularCoinPile& copy = pile.CreateEndingRefill(stage.GetTransform());

    EXPECT_TRUE(copy.IsPresentationCopy());
    EXPECT_FALSE(pile.IsPresentationCopy());
    ASSERT_NE(copy.Model(), nullptr);
    EXPECT_EQ(copy.Model()->Remaining(), 0);
    EXPECT_EQ(copy.Model()->LayerCount(), pile.Model()->LayerCount());
    // The copy is for show: with its collider off, casts and bodies pass through it.
    EXPECT_FALSE(copy.SurfaceCollider().Enabled());
    EXPECT_EQ(copy.GetTransform().Position(), engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy.GetGameObject().Name(), "Curse refill — presentation only");

    copy.SetEndingFill(0.5f, 2.0f);
    const int revision = copy.Model()->Revision();
    EXPECT_GT(copy.Model()->Remaining(), 0);
    EXPECT_LT(copy.Model()->Remaining(), 1280);
    EXPECT_GT(copy.EndingRainCount(), 0);
    // The time moves on but the fraction does not, so the inventory must stay untouched.
    copy.SetEndingFill(0.5f, 2.1f);
    EXPECT_EQ(copy.Model()->Revision(), revision) << "the same fraction refills nothing";
    copy.SetEndingFill(1.0f, 3.0f);
    EXPECT_EQ(copy.Model()->Remaining(), 1280);
    EXPECT_EQ(copy.EndingRainCount(), 0);
    copy.SetEndingFill(0.0f, 3.0f);
    EXPECT_EQ(copy.EndingRainCount(), 0);

    // Three frames of 0.05 s would be time enough for several flow ticks.
    const int before = copy.Model()->Remaining();
    engine::PlayerLoop::RunFrames(3, 0.05);
    EXPECT_EQ(copy.Model()->Remaining(), before) << "a copy never flows";
    pile.SetEndingFill(0.5f, 1.0f);
    EXPECT_EQ(pile.Model()->Remaining(), 1280) << "only a copy fills";
}

TEST_F(PileScene, ReportedHeightsAndTheMinimumPickupRadius) {
    GranularCoinPile& pile = MakePile(8, 20);
    pile.GetTransform().SetLocalScale({2.0f, 1.0f, 3.0f});
    // The larger of the two horizontal scales counts: 0.245 * 3 * 1.12 is about 0.823, where the x
    // scale of 2 would give 0.549.
    EXPECT_FLOAT_EQ(pile.MinimumPickupRadius(), 0.245f * 3.0f * 1.12f);
    // Both heights come from a million coins spread over the 64 columns, not from the 1280 in this
    // pile: 0.055 * 1,000,000 / 64 = 859.375, less 0.9 or plus 0.7.
    EXPECT_FLOAT_EQ(pile.FirstLandingHeight(), 0.055f * 1'000'000.0f / 64.0f - 0.9f);
    EXPECT_FLOAT_EQ(pile.WorkshopHeight(), 0.055f * 1'000'000.0f / 64.0f + 0.7f);
}

} // namespace
} // namespace velmora
