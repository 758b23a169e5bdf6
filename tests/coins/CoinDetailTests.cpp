#include "coins/CoinDetail.h"

#include "coins/CoinAssets.h"
#include "coins/MobileCoinGeometry.h"

#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmora {
namespace {

class CoinDetailTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoinAssets::Register();
        engine::Resources::Reset();
        CoinDetail::Reset();
        full = engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath);
    }
    void TearDown() override {
        CoinAssets::Register();
        engine::Resources::Reset();
        CoinDetail::Reset();
    }

    /// The mesh name chosen for coins of radius 0.25 `radii` coin radii away.
    std::string Choice(const std::shared_ptr<engine::Mesh>& original, float radii) {
        const float distance = radii * Radius;
        return CoinDetail::ForDistance(original, distance * distance, Radius)->Name();
    }

    static constexpr float Radius = 0.25f;
    std::shared_ptr<engine::Mesh> full;
};

struct DistanceCase {
    float radii;
    const char* mesh;
};
void PrintTo(const DistanceCase& c, std::ostream* out) {
    *out << c.radii << " radii";
}

class CoinDetailByDistance : public CoinDetailTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(CoinDetailByDistance, PicksTheCoarsestLevelTheDistanceAllows) {
    EXPECT_EQ(Choice(full, GetParam().radii), GetParam().mesh);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinDetailByDistance,
                         ::testing::Values(DistanceCase{0.0f, "Coin"}, DistanceCase{15.9f, "Coin"},
                                           DistanceCase{16.1f, "Coin16"}, DistanceCase{31.9f, "Coin16"},
                                           DistanceCase{32.1f, "Coin8"}, DistanceCase{127.9f, "Coin8"},
                                           DistanceCase{128.1f, "Coin8Far"}, DistanceCase{1000.0f, "Coin8Far"}));

TEST_F(CoinDetailTest, ALevelWithoutFewerTrianglesThanTheOriginalIsPassedOver) {
    const std::shared_ptr<engine::Mesh> coarse = engine::Resources::Load<engine::Mesh>(MobileCoinGeometry::DistantPath);
    EXPECT_EQ(Choice(coarse, 20.0f), "Coin8") << "the medium coin has more triangles";
    EXPECT_EQ(Choice(coarse, 200.0f), "Coin8Far");
}

TEST_F(CoinDetailTest, AMissingLevelFallsBackToTheNextFinerOne) {
    engine::Resources::RegisterGenerator<engine::Mesh>(MobileCoinGeometry::FarPath, [] { return nullptr; });
    EXPECT_EQ(Choice(full, 200.0f), "Coin8");
}

TEST_F(CoinDetailTest, ABatchIsMeasuredAtItsNearestPointAndTheRadiusFromTheMeshAndScale) {
    // A box from 2 to 40 units away: its nearest coin is within full detail.
    const engine::Bounds batch{engine::Vector3{21.0f, 0.0f, 0.0f}, engine::Vector3{19.0f, 1.0f, 1.0f}};
    EXPECT_EQ(CoinDetail::ForBatch(full, batch, engine::Vec3::Zero, Radius), full);
    EXPECT_NEAR(CoinDetail::Radius(*full, engine::Vector3{2.0f, 1.0f, 1.0f}), 0.3f, 1e-4f);
}

} // namespace
} // namespace velmora
