/*
 * Checks the coin field from its build to digging. The first cases feed it bad layouts and expect
 * an exception and no model, and a separate group probes the search for walkable floor under a
 * point. The rest start from a field that is already built, take coins by point or by ray, and
 * compare stack counts, the reported poses and the total left in the model. Digging changes the
 * model, while Tick then relaxes it step by step.
 */
#include "mine/MineCoinField.h"
#include "mine/MineSupport.h"
#include "mine/MineSurfaceChunk.h"

#include "mine/MineFieldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace velmora::test {
namespace {

using MineFieldBuildTest = MineFieldTest;

// Expects the build to throw with exactly this message and to leave no model behind. Catching
// std::logic_error also covers std::invalid_argument, which derives from it; another kind of
// exception escapes and fails the test. FAIL returns at once, so the model is looked at only after
// a throw.
void ExpectBuildError(MineCoinField& field, const char* message) {
    try {
        field.Initialize();
        FAIL() << "built";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), message);
    }
    EXPECT_EQ(field.Model(), nullptr);
}

// Each of the three fields lacks just one part and has the other two, so every check is reached on
// its own, though all share one message.
TEST_F(MineFieldBuildTest, RefusesAFieldWithoutDepositsGeometryOrMaterial) {
    constexpr const char* Missing = "The Mine requires authored deposits, geometry, and its own surface material.";
    auto& empty = engine::GameObject::Create("No deposits").AddComponent<MineCoinField>();
    empty.Configure({}, &engine::GameObject::Create("Geometry"), Surface(), nullptr);
    ExpectBuildError(empty, Missing);
    auto& noGeometry = engine::GameObject::Create("No geometry").AddComponent<MineCoinField>();
    noGeometry.Configure({&Deposit("a", {}, MineDepositForm::Heap, 2.8f)}, nullptr, Surface(), nullptr);
    ExpectBuildError(noGeometry, Missing);
    auto& noMaterial = engine::GameObject::Create("No material").AddComponent<MineCoinField>();
    noMaterial.Configure({&Deposit("b", {}, MineDepositForm::Heap, 2.8f)}, &engine::GameObject::Create("Geometry"),
                         nullptr, nullptr);
    ExpectBuildError(noMaterial, Missing);
}

TEST_F(MineFieldBuildTest, RefusesDuplicateOrBlankIdsWhateverTheirOrder) {
    constexpr const char* Duplicate = "Mine deposits require unique stable IDs.";
    MineCoinDeposit& first = Deposit("deposit-02", {0.0f, 0.0f, 0.0f}, MineDepositForm::Heap, 2.8f);
    MineCoinDeposit& other = Deposit("deposit-01", {6.0f, 0.0f, 0.0f}, MineDepositForm::Heap, 2.8f);
    MineCoinDeposit& again = Deposit("deposit-02", {-6.0f, 0.0f, 0.0f}, MineDepositForm::Heap, 2.8f);
    // The equal ids stand first and last with another between them, so comparing neighbours in the
    // given order would not find them. The reversed list shows that the answer does not depend on
    // which one comes first.
    ExpectBuildError(Field({&first, &other, &again}), Duplicate);
    ExpectBuildError(Field({&again, &other, &first}), Duplicate);
    MineCoinDeposit& blank = Deposit("  ", {0.0f, 0.0f, 8.0f}, MineDepositForm::Heap, 2.8f);
    // The blank id occurs only once here, so it is refused for being blank and not as a duplicate.
    ExpectBuildError(Field({&other, &blank}), Duplicate);
}

TEST_F(MineFieldBuildTest, ADepositOverNoFloorLeavesTheModelWithoutCells) {
    MineCoinField& field = Field({&Deposit("far", {100.0f, 0.0f, 100.0f}, MineDepositForm::Heap, 2.8f)});
    // Scatter lays coins of its own, so it is switched off to leave the deposit, which has no
    // floor under it, as the only possible source of cells.
    field.Scatter().enabled = false;
    try {
        field.Initialize();
        FAIL() << "built";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid Mine layout or inventory.");
    }
    EXPECT_EQ(field.Model(), nullptr);
}

// Uses the layout that makes Initialize throw in the test above, but asks the field directly.
// Queries must answer false or 0, and Tick and RefreshSurfaces must return quietly, since an
// exception from any of them would fail the test.
TEST_F(MineFieldBuildTest, AFieldThatCannotBuildAnswersNoCoinsAndNoTarget) {
    MineCoinField& field = Field({&Deposit("far", {100.0f, 0.0f, 100.0f}, MineDepositForm::Heap, 2.8f)});
    field.Scatter().enabled = false;
    std::vector<MineCoinPose> feedback;
    const engine::Ray down{{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    EXPECT_FALSE(field.HasCoinTarget(down, 10.0f, 0.3f));
    EXPECT_EQ(field.Collect(down, 10.0f, 0.3f, 5, feedback), 0);
    EXPECT_EQ(field.ExtractAt({0.0f, 0.0f, 0.0f}, 0.3f, 5, feedback), 0);
    EXPECT_TRUE(feedback.empty());
    EXPECT_EQ(field.Model(), nullptr);
    field.Tick(0.25f, 1.0);
    field.RefreshSurfaces(true);
    EXPECT_TRUE(field.Chunks().empty());
}

using MineSupportTest = MineFieldTest;

TEST_F(MineSupportTest, FindsTheHighestWalkableFaceAndNothingUnderAPillarOrLowCeilingOrHighLedge) {
    // Boxes are given by centre and size, so the floor's top lies at 0, the step's at 0.15 + 0.15
    // = 0.3 and the ledge's at 2. The pillar fills the space from 0 to 4, and the ceiling's
    // underside is at 3 - 0.25 = 2.75.
    std::vector<engine::Collider*> colliders{
        Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}).GetComponent<engine::Collider>(),
        Box("Step", {4.0f, 0.15f, 0.0f}, {2.0f, 0.3f, 2.0f}).GetComponent<engine::Collider>(),
        Box("Pillar", {-4.0f, 2.0f, 0.0f}, {1.0f, 4.0f, 1.0f}).GetComponent<engine::Collider>(),
        Box("Ceiling", {0.0f, 3.0f, 6.0f}, {2.0f, 0.5f, 2.0f}).GetComponent<engine::Collider>(),
        Box("Ledge", {0.0f, 1.0f, -6.0f}, {2.0f, 2.0f, 2.0f}).GetComponent<engine::Collider>(),
    };
    float floor = 0.0f;
    engine::Vector3 normal;
    ASSERT_TRUE(FindMineSupport(colliders, {0.0f, 0.0f, 0.0f}, floor, normal));
    EXPECT_NEAR(floor, 0.0f, 1e-4f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-4f);
    ASSERT_TRUE(FindMineSupport(colliders, {4.0f, 0.0f, 0.0f}, floor, normal));
    // Floor and step both lie under this point, at 0 and 0.3, and the higher one wins.
    EXPECT_NEAR(floor, 0.3f, 1e-4f);
    EXPECT_FALSE(FindMineSupport(colliders, {-4.0f, 0.0f, 0.0f}, floor, normal)) << "under the pillar";
    EXPECT_FALSE(FindMineSupport(colliders, {0.0f, 0.0f, 6.0f}, floor, normal)) << "under the low ceiling";
    EXPECT_FALSE(FindMineSupport(colliders, {0.0f, 0.0f, -6.0f}, floor, normal)) << "a ledge 2 m up";
    EXPECT_FALSE(FindMineSupport(colliders, {30.0f, 0.0f, 0.0f}, floor, normal)) << "off the floor";
}

/// One field of the million coins, built once for the cases that only read or dig it.
class MineBuiltFieldTest : public MineFieldTest {
public:
    // Runs before each test, so a dig in one case never shortens the inventory of the next. A
    // failed assert here makes GoogleTest skip the test body, which uses the pointer unchecked.
    void SetUp() override {
        MineFieldTest::SetUp();
        field = &Field();
        field->Initialize();
        ASSERT_NE(field->Model(), nullptr);
    }

    /// The stack tops nearest to `point`, nearest first.
    std::vector<std::pair<float, int>> Nearest(const engine::Vector3& point, int count) const {
        const MinePileModel& model = *field->Model();
        std::vector<std::pair<float, int>> tops;
        for (int cell = 0; cell < static_cast<int>(model.Cells().size()); ++cell) {
            const engine::Vector3 centre = model.Center(cell);
            // Empty stacks have no top and are left out. Only stacks less than 1 m away along both
            // x and z are looked at, so the list can be shorter than `count`, or empty.
            if (model.Count(cell) > 0 && std::abs(centre.x - point.x) < 1.0f && std::abs(centre.z - point.z) < 1.0f) {
                const engine::Vector3 top{centre.x, model.Height(cell), centre.z};
                tops.emplace_back(engine::Vec3::SqrMagnitude(top - point), cell);
            }
        }
        // Pairs sort by squared distance and then by cell index, so equal distances still give a
        // fixed order.
        std::sort(tops.begin(), tops.end());
        tops.resize(std::min<std::size_t>(tops.size(), count));
        return tops;
    }

    /// The top point of the stack nearest to (x, z).
    engine::Vector3 TopNear(float x, float z) const {
        const MinePileModel& model = *field->Model();
        // Needs a stack with coins within 1 m, since front() on an empty list is undefined. The
        // distance is measured from height 0, so height counts too: a top 0.1 m aside and 0.5 m up
        // (0.26 squared) loses to one 0.4 m aside and 0.2 m up (0.20).
        const int cell = Nearest({x, 0.0f, z}, 1).front().second;
        const engine::Vector3 centre = model.Center(cell);
        return {centre.x, model.Height(cell), centre.z};
    }

    MineCoinField* field = nullptr;
};

TEST_F(MineBuiltFieldTest, HoldsTheMillionCoinsInNamedChunksOfEightByEightCells) {
    const MinePileModel& model = *field->Model();
    EXPECT_EQ(model.Remaining(), 1000000);
    EXPECT_NO_THROW(model.ValidateInventory());
    EXPECT_GT(field->InitialScatterCoins(), 0);
    ASSERT_FALSE(field->Chunks().empty());
    for (const MineSurfaceChunk* chunk : field->Chunks()) {
        const engine::Vector2Int grid = model.Cells()[chunk->Cells().front()].Grid;
        // Dividing as float and rounding down keeps negative cells in chunks of their own: -3 / 8
        // gives -0.375 and so chunk -1, where integer division would give 0 and merge both sides
        // of the origin.
        const int x = static_cast<int>(std::floor(grid.x / 8.0f));
        const int y = static_cast<int>(std::floor(grid.y / 8.0f));
        ASSERT_EQ(chunk->GetGameObject().Name(), "Mine surface (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        ASSERT_LE(chunk->Cells().size(), 64u);
    }
}

TEST_F(MineBuiltFieldTest, AQuarterSecondFrameRunsOneStepAndKeepsTheRestOfATenthOwed) {
    field->Tick(0.25f, 1.0);
    // The quarter second is cut to 0.1 s, and one step of 1/30 s leaves about 0.0667 s owed.
    EXPECT_NEAR(field->StepSecondsOwed(), 0.1f - 1.0f / 30.0f, 1e-6f);
    field->Tick(0.001f, 1.01);
    // The time owed would cover two more steps, but a Tick runs one: 0.0667 + 0.001 - 0.0333
    // leaves about 0.0343 s.
    EXPECT_NEAR(field->StepSecondsOwed(), 0.1f - 2.0f / 30.0f + 0.001f, 1e-6f);
}

TEST_F(MineBuiltFieldTest, APausedGameNeitherRelaxesNorRefreshes) {
    MineCoinPose coin;
    std::vector<MineCoinPose> feedback;
    // Digs first, so there is a disturbed pile that a running Tick could relax; on an untouched
    // field the unchanged numbers would prove little.
    ASSERT_EQ(field->ExtractAt(TopNear(0.0f, 0.0f), 0.6f, 40, feedback), 40);
    const int revision = field->Model()->Revision();
    const int active = field->Model()->ActiveCells();
    const int chunkRevision = field->Chunks().front()->Revision();
    field->Tick(0.0f, 10.0);
    EXPECT_EQ(field->Model()->Revision(), revision);
    EXPECT_EQ(field->Model()->ActiveCells(), active);
    EXPECT_EQ(field->Chunks().front()->Revision(), chunkRevision);
    EXPECT_EQ(field->StepSecondsOwed(), 0.0f);
}

TEST_F(MineBuiltFieldTest, TakingFiveOverThreeStacksTakesOneEachThenTwoFromTheNearest) {
    const MinePileModel& model = *field->Model();
    // From under a stack the tops only come closer as coins go, so the three nearest stay the candidates.
    // Off the middle of the stack, so no two of the four nearest tops lie equally far.
    const engine::Vector3 point =
        model.Center(Nearest({1.0f, 0.0f, 2.0f}, 1).front().second) + engine::Vector3{0.023f, 0.0f, 0.061f};
    const auto nearest = Nearest(point, 4);
    ASSERT_EQ(nearest.size(), 4u);
    ASSERT_LT(nearest[2].first, nearest[3].first);
    // The distances are squared, so the root of their mean lies between the third and fourth
    // stack. With 0.04 and 0.06 the radius is about 0.224, which takes in the stack at 0.2 and
    // leaves out the one at 0.245. The assert above rules out a tie, which no radius could split.
    const float radius = std::sqrt(0.5f * (nearest[2].first + nearest[3].first));
    std::vector<int> before;
    for (const auto& [distance, cell] : nearest) {
        before.push_back(model.Count(cell));
    }
    std::vector<MineCoinPose> feedback;
    EXPECT_EQ(field->ExtractAt(point, radius, 5, feedback), 5);
    EXPECT_EQ(feedback.size(), 5u);
    // Five coins over three stacks come out as 2, 2 and 1: one from each, then the remaining two
    // from the two nearest.
    EXPECT_EQ(before[0] - model.Count(nearest[0].second), 2);
    EXPECT_EQ(before[1] - model.Count(nearest[1].second), 2);
    EXPECT_EQ(before[2] - model.Count(nearest[2].second), 1);
    EXPECT_EQ(before[3] - model.Count(nearest[3].second), 0);
}

TEST_F(MineBuiltFieldTest, AHiddenOrFarStackIsNeverTaken) {
    const MinePileModel& model = *field->Model();
    const engine::Vector3 point = TopNear(1.0f, 2.0f);
    // The eye is sqrt(16 + 4), about 4.47 m, from the point, so a reach of 1 falls short and a
    // reach of 10 is enough.
    const engine::Vector3 eye = point + engine::Vector3{0.0f, 4.0f, -2.0f};
    std::vector<MineCoinPose> feedback;
    EXPECT_EQ(field->ExtractAt(point, 0.5f, 10, feedback, eye, 1.0f), 0) << "beyond reach";
    EXPECT_GT(field->ExtractAt(point, 0.5f, 1, feedback, eye, 10.0f), 0) << "in sight and reach";
    // Three quarters of the way up from the point to the eye lies (0, 3, -1.5), so the board's
    // centre sits right on the line of sight.
    Box("Board", point + engine::Vector3{0.0f, 3.0f, -1.5f}, {3.0f, 0.1f, 3.0f});
    EXPECT_EQ(field->ExtractAt(point, 0.5f, 10, feedback, eye, 10.0f), 0) << "behind the board";
    // The successful call left one pose in the list, so the blocked call must have emptied it.
    EXPECT_TRUE(feedback.empty());
    EXPECT_EQ(model.Remaining(), 1000000 - 1);
}

TEST_F(MineBuiltFieldTest, ReportsAtMostTwentyFourPosesHoweverManyCoinsItTakes) {
    std::vector<MineCoinPose> feedback;
    EXPECT_EQ(field->ExtractAt(TopNear(0.0f, 0.0f), 0.8f, 100, feedback), 100);
    // Only the reported poses are capped; all 100 coins still leave the model.
    EXPECT_EQ(feedback.size(), 24u);
    EXPECT_EQ(field->Model()->Remaining(), 1000000 - 100);
}

TEST_F(MineBuiltFieldTest, TheCrosshairFindsCoinsOnTheHeapAndCollectTakesThem) {
    field->RefreshSurfaces(true);
    const engine::Ray down{{0.5f, 6.0f, 1.5f}, {0.0f, -1.0f, 0.0f}};
    EXPECT_TRUE(field->HasCoinTarget(down, 10.0f, 0.3f));
    EXPECT_FALSE(field->HasCoinTarget(down, 1.0f, 0.3f)) << "out of reach";
    const engine::Ray sky{{0.5f, 6.0f, 1.5f}, {0.0f, 1.0f, 0.0f}};
    EXPECT_FALSE(field->HasCoinTarget(sky, 10.0f, 0.3f));
    std::vector<MineCoinPose> feedback;
    EXPECT_EQ(field->Collect(down, 10.0f, 0.5f, 5, feedback), 5);
    EXPECT_EQ(feedback.size(), 5u);
    EXPECT_EQ(field->Collect(sky, 10.0f, 0.5f, 5, feedback), 0);
    // The list still held the five poses of the previous call, so a miss has to clear it.
    EXPECT_TRUE(feedback.empty());
}

} // namespace
} // namespace velmora::test
