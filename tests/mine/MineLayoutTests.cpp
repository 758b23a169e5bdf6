/*
 * Tests the two steps that shape a mine before coins are dealt: the outline, distance and weight
 * of a deposit, and the loose coins scattered around deposits. Deposit cases compare exact
 * geometry for a given form and radius. Scatter cases start from a small block of weighted cells,
 * add coins to that same map in place, and then check the map. The exclusion rules share one
 * parameterized test, which arranges the scene, scatters, and asks the rule about each loose coin.
 */
#include "mine/MineCart.h"
#include "mine/MineCoinDeposit.h"
#include "mine/MineScatterLayout.h"

#include "mine/MineSceneTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace velmora::test {
namespace {

class MineDepositTest : public MineSceneTest {
protected:
    // Heading, stretch and the rest stay at their defaults, so the expected numbers follow from
    // form and radius.
    MineCoinDeposit& Deposit(MineDepositForm form, float radius) {
        auto& deposit = engine::GameObject::Create("Deposit").AddComponent<MineCoinDeposit>();
        deposit.form = form;
        deposit.radius = radius;
        return deposit;
    }
};

TEST_F(MineDepositTest, AHeapOfRadiusTwoPointEightReachesTwoPointThreeFiveInsideAtItsCentre) {
    MineCoinDeposit& heap = Deposit(MineDepositForm::Heap, 2.8f);
    EXPECT_NEAR(heap.SignedDistance({0.0f, 0.0f}), 2.352f, 1e-5f);
    EXPECT_NEAR(heap.SignedDistance({2.352f, 0.0f}), 0.0f, 1e-5f);
    EXPECT_NEAR(heap.Apron(), 2.268f, 1e-5f);
    const engine::Bounds box = heap.SamplingBounds();
    EXPECT_NEAR(box.extents.x, 4.62f, 1e-4f);
    EXPECT_NEAR(box.extents.z, 4.62f, 1e-4f);
    EXPECT_EQ(box.extents.y, 0.0f);
}

TEST_F(MineDepositTest, AZeroStretchCountsAsATenthForShapeButNotForTheApron) {
    MineCoinDeposit& heap = Deposit(MineDepositForm::Heap, 2.8f);
    heap.stretch = {0.0f, 1.0f};
    // The zero is raised to 0.1 before it scales the shape, so the outline keeps some width and
    // the centre is 0.2352 m inside.
    EXPECT_NEAR(heap.SignedDistance({0.0f, 0.0f}), 0.1f * 2.352f, 1e-5f);
    EXPECT_NEAR(heap.Apron(), 2.268f, 1e-5f);
}

TEST_F(MineDepositTest, TheRidgeOutlineIsARectangleOfPresetScale) {
    MineCoinDeposit& ridge = Deposit(MineDepositForm::Ridge, 2.8f);
    const auto& outline = ridge.Outline();
    ASSERT_EQ(outline.size(), 4u);
    // The half sizes are 1.3 and 0.975 times the radius: 3.64 and 2.73. Corners 0 and 2 are
    // diagonal opposites, so the two together fix the rectangle.
    EXPECT_NEAR(outline[0].x, -3.64f, 1e-5f);
    EXPECT_NEAR(outline[0].y, -2.73f, 1e-5f);
    EXPECT_NEAR(outline[2].x, 3.64f, 1e-5f);
    EXPECT_NEAR(outline[2].y, 2.73f, 1e-5f);
}

TEST_F(MineDepositTest, AHeadingOfNinetyCarriesLocalYOntoWorldX) {
    MineCoinDeposit& ridge = Deposit(MineDepositForm::Ridge, 2.8f);
    ridge.heading = 90.0f;
    const engine::Vector3 world = ridge.ToWorld({0.0f, 1.0f});
    EXPECT_NEAR(world.x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    // ToLocal must undo ToWorld, heading included, or points would be tested against a turned
    // outline.
    const engine::Vector2 local = ridge.ToLocal(world);
    EXPECT_NEAR(local.y, 1.0f, 1e-5f);
}

TEST_F(MineDepositTest, ACarpetRisesFromItsEdgeToAPlateauOfItsDepth) {
    MineCoinDeposit& carpet = Deposit(MineDepositForm::Carpet, 2.8f);
    // The second argument is the distance inside the edge in metres. The weight is 0.48 at 1 m,
    // near 1 at 3 m, and exactly zero on the edge and outside it.
    EXPECT_NEAR(carpet.StartingWeight({0.0f, 0.0f}, 1.0f), 0.48f, 1e-5f);
    const float plateau = carpet.StartingWeight({0.3f, 0.7f}, 3.0f);
    EXPECT_GE(plateau, 0.9f);
    EXPECT_LE(plateau, 1.1f);
    EXPECT_EQ(carpet.StartingWeight({0.0f, 0.0f}, 0.0f), 0.0f);
    EXPECT_EQ(carpet.StartingWeight({0.0f, 0.0f}, -1.0f), 0.0f);
}

TEST_F(MineDepositTest, ASpillContourCutsThirteenCornersTwiceIntoFiftyTwoPoints) {
    MineCoinDeposit& spill = Deposit(MineDepositForm::Spill, 2.8f);
    EXPECT_EQ(spill.Outline().size(), 13u);
    // A cut replaces one corner with two points, so two passes give 13 * 2 * 2 = 52.
    EXPECT_EQ(spill.Contour().size(), 52u);
    EXPECT_GT(spill.SignedDistance({0.0f, 0.0f}), 0.0f);
    EXPECT_LT(spill.SignedDistance({10.0f, 0.0f}), -5.0f);
}

/// A flat floor at 0 over x and z from -10 to 10, stepping up 0.3 m from x = 5 on, as a scripted support search.
bool ScriptedFloor(std::span<engine::Collider* const>, const engine::Vector3& point, float& floor,
                   engine::Vector3& normal) {
    normal = engine::Vec3::Up;
    // Both outputs are written even when the result is false, so the return value alone tells
    // whether there is support.
    floor = point.x >= 5.0f ? 0.3f : 0.0f;
    return std::abs(point.x) < 10.0f && std::abs(point.z) < 10.0f;
}

class MineScatterTest : public MineSceneTest {
public:
    // Some tests call this again midway to restart from the same scene, so the containers are
    // emptied before they are filled.
    void SetUp() override {
        MineSceneTest::SetUp();
        cells.clear();
        geometry.clear();
        carts.clear();
        players.clear();
        engine::GameObject& floor = Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        geometry.push_back(floor.GetComponent<engine::Collider>());
        // A small deposit of weighted cells around grid (10, 10).
        for (int y = 8; y <= 12; ++y) {
            for (int x = 8; x <= 12; ++x) {
                // These 25 cells have weight but no loose coins, so a loose coin found later came
                // from the scatter. They cover 1.6 to 2.4 m on both axes.
                cells.insert_or_assign(MineCellKey({x, y}), MineCellSeed({x, y}, 0.0f, 1.0f, 0, engine::Vec3::Up));
            }
        }
    }

    // Coins go straight into `cells`, so a second call without SetUp starts from the result of the
    // first.
    int Scatter(const MineScatterSettings& settings) {
        return MineScatterLayout::Add(cells, geometry, carts, players, 0.2f, settings, ScriptedFloor);
    }

    std::vector<MineCellSeed> Loose() const {
        std::vector<MineCellSeed> loose;
        for (const auto& [key, cell] : cells) {
            if (cell.LooseCoins > 0) {
                loose.push_back(cell);
            }
        }
        return loose;
    }

    MineCellMap cells;
    std::vector<engine::Collider*> geometry;
    std::vector<MineCart*> carts;
    std::vector<engine::Vector3> players;
};

TEST_F(MineScatterTest, TheSameSeedGivesTheSameCoins) {
    const int added = Scatter({});
    // A copy is needed because SetUp clears the map before the second run.
    const MineCellMap first = cells;
    SetUp();
    EXPECT_EQ(Scatter({}), added);
    ASSERT_EQ(cells.size(), first.size());
    for (const auto& [key, cell] : first) {
        ASSERT_TRUE(cells.contains(key));
        EXPECT_EQ(cells.at(key).LooseCoins, cell.LooseCoins);
    }
    EXPECT_GT(added, 100);
    MineScatterSettings other;
    other.seed = 5;
    SetUp();
    Scatter(other);
    EXPECT_NE(cells.size(), first.size());
}

TEST_F(MineScatterTest, NeverAddsMoreThanItsMaximumAndNothingWithoutCoverage) {
    MineScatterSettings settings;
    settings.maximumCoins = 37;
    EXPECT_EQ(Scatter(settings), 37);
    // 37 coins in 37 cells means that no cell received two.
    EXPECT_EQ(Loose().size(), 37u);
    settings.maximumCoins = 8000;
    // The first 37 coins are still in the map. The result counts newly added coins, so it is zero
    // here.
    settings.coverage = 0.0f;
    EXPECT_EQ(Scatter(settings), 0);
    settings.coverage = 0.72f;
    settings.maximumCoins = 0;
    EXPECT_EQ(Scatter(settings), 0);
}

/// One exclusion rule: what the case adds to the scene, and the rule every loose coin keeps.
struct ExclusionRule {
    const char* name;
    std::function<void(MineScatterTest&)> arrange;
    std::function<bool(const MineScatterTest&, const MineCellSeed&)> keeps;
};

// Looks at the eight neighbours for either deposit weight or loose coins. The coin's own cell is
// skipped because it holds a loose coin itself, and a neighbour missing from the map counts as
// free.
bool NothingAround(const MineCellMap& cells, const MineCellSeed& coin, bool weighted) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const auto found = cells.find(MineCellKey(coin.Grid + engine::Vector2Int{dx, dy}));
            if ((dx != 0 || dy != 0) && found != cells.end() &&
                (weighted ? found->second.Weight > 0.0f : found->second.LooseCoins > 0)) {
                return false;
            }
        }
    }
    return true;
}

class MineScatterExclusionTest : public MineScatterTest, public ::testing::WithParamInterface<ExclusionRule> {};

TEST_P(MineScatterExclusionTest, EveryLooseCoinKeepsTheRule) {
    GetParam().arrange(*this);
    // Without a minimum number of coins, a scatter that added nothing would pass every rule.
    ASSERT_GT(Scatter({}), 50);
    for (const MineCellSeed& coin : Loose()) {
        EXPECT_TRUE(GetParam().keeps(*this, coin)) << "coin at grid " << coin.Grid.x << ", " << coin.Grid.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MineScatterExclusionTest,
    ::testing::Values(
        ExclusionRule{"OffTheDeposits", [](MineScatterTest&) {},
                      [](const MineScatterTest& test, const MineCellSeed& coin) {
                          return NothingAround(test.cells, coin, true);
                      }},
        ExclusionRule{"OneFreeCellAroundEachCoin", [](MineScatterTest&) {},
                      [](const MineScatterTest& test, const MineCellSeed& coin) {
                          return NothingAround(test.cells, coin, false);
                      }},
        ExclusionRule{"ClearOfThePlayers",
                      [](MineScatterTest& test) {
                          test.players.push_back({-4.0f, 1.0f, -4.0f});
                      },
                      [](const MineScatterTest&, const MineCellSeed& coin) {
                          const float dx = coin.Grid.x * 0.2f + 4.0f;
                          const float dz = coin.Grid.y * 0.2f + 4.0f;
                          // 2.25 is 1.5 m squared, measured on the ground without height. A coin
                          // at x = -4, z = -2.6 would be 1.4 m away and break the rule, since 1.96
                          // is less than 2.25.
                          return dx * dx + dz * dz >= 2.25f;
                      }},
        ExclusionRule{
            "ClearOfTheCartColliders",
            [](MineScatterTest& test) {
                engine::GameObject& cart = engine::GameObject::Create("Cart");
                cart.GetTransform().SetPosition({-6.0f, 0.0f, 3.0f});
                test.carts.push_back(&cart.AddComponent<MineCart>("cart-a"));
                // The collider sits on a child object, so the scatter has to look below the cart's
                // own object to find it.
                MineSceneTest::Box("Body", {-6.0f, 0.5f, 3.0f}, {1.2f, 1.0f, 2.0f}, &cart);
            },
            [](const MineScatterTest&, const MineCellSeed& coin) {
                const engine::Bounds body = engine::Bounds::FromCenterSize({-6.0f, 0.5f, 3.0f}, {1.2f, 1.0f, 2.0f});
                const engine::Vector3 point{coin.Grid.x * 0.2f, coin.Floor + 0.03f, coin.Grid.y * 0.2f};
                // 0.0484 is 0.22 m squared. The body ends at x = -5.4, so a coin beside it at -5.2
                // is too near (0.04), while one at -5.0 is clear (0.16).
                return body.SqrDistance(point) >= 0.0484f;
            }},
        ExclusionRule{"OffTheStepEdge", [](MineScatterTest&) {},
                      [](const MineScatterTest&, const MineCellSeed& coin) {
                          // The step is at x = 5 and the limit is 0.2 * 1.5 * 0.55 = 0.165 m. Grid
                          // 25 lies on the edge and is refused; grid 24, at 4.8 m, is 0.2 m away
                          // and allowed. The small term absorbs float rounding.
                          return std::abs(coin.Grid.x * 0.2f - 5.0f) > 0.2f * 1.5f * 0.55f - 1e-4f;
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::test
