/*
 * Checks which coin mesh is drawn for a batch, given a quality level and the distance from the
 * viewer. Lower quality and greater distance choose simpler meshes, while close batches and
 * quality 2 keep the original. The meshes come from generators registered with engine::Resources,
 * so the fixture restores those and clears what has been loaded around each test. The fallback
 * test replaces the generators one by one to make meshes missing.
 */
#include "coins/MobileCoinGeometry.h"

#include "coins/CoinAssets.h"

#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

class MobileCoinGeometryTest : public ::testing::Test {
protected:
    // The generators are registered before the two resets, so that whatever is loaded afterwards
    // comes from the standard ones.
    void SetUp() override {
        CoinAssets::Register();
        engine::Resources::Reset();
        MobileCoinGeometry::Reset();
    }
    // Repeats the set-up because a test may have put in generators that return null. Those are
    // shared by the process and would otherwise reach later tests.
    void TearDown() override {
        CoinAssets::Register();
        engine::Resources::Reset();
        MobileCoinGeometry::Reset();
    }

    /// The mesh name chosen for a point-sized batch `distance` units from the viewer.
    std::string Choice(int quality, float distance) {
        // Zero extents make the nearest point and the centre the same, so the distance is exactly
        // the number given.
        const engine::Bounds batch{engine::Vector3{distance, 0.0f, 0.0f}, engine::Vec3::Zero};
        return MobileCoinGeometry::ForBatch(original, batch, engine::Vec3::Zero, quality)->Name();
    }

    std::shared_ptr<engine::Mesh> original = std::make_shared<engine::Mesh>("Full coin");
};

struct DetailCase {
    int quality;
    float distance;
    const char* mesh;
};
void PrintTo(const DetailCase& c, std::ostream* out) {
    *out << "quality " << c.quality << " at " << c.distance;
}

// Joins the fixture with WithParamInterface and not TestWithParam, which would bring in a second
// ::testing::Test base.
class MobileCoinGeometryChoice : public MobileCoinGeometryTest, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(MobileCoinGeometryChoice, PicksTheMeshForTheQualityAndDistance) {
    const DetailCase& c = GetParam();
    EXPECT_EQ(Choice(c.quality, c.distance), c.mesh);
}

// The change from Coin16 to Coin8 lies between 10 and 12 units at quality 1, but between 5 and 8
// at quality 0. Only quality 0 reaches Coin8Far here.
INSTANTIATE_TEST_SUITE_P(Cases, MobileCoinGeometryChoice,
                         ::testing::Values(DetailCase{1, 10.0f, "Coin16"}, DetailCase{1, 12.0f, "Coin8"},
                                           DetailCase{0, 8.0f, "Coin8"}, DetailCase{0, 10.0f, "Coin8Far"},
                                           DetailCase{0, 5.0f, "Coin16"}, DetailCase{0, 2.9f, "Full coin"},
                                           DetailCase{1, 2.9f, "Full coin"}, DetailCase{2, 2.9f, "Full coin"},
                                           DetailCase{2, 50.0f, "Full coin"}));

TEST_F(MobileCoinGeometryTest, DistancesAreMeasuredToTheNearestPointOfTheBatch) {
    // A box reaching from 2 to 22 units away lies within 3 units of the viewer.
    const engine::Bounds batch{engine::Vector3{12.0f, 0.0f, 0.0f}, engine::Vector3{10.0f, 1.0f, 1.0f}};
    // The centre is 12 units away, where quality 0 would choose a simpler mesh; only the near
    // face, at 12 - 10 = 2, keeps the original.
    EXPECT_EQ(MobileCoinGeometry::ForBatch(original, batch, engine::Vec3::Zero, 0), original);
}

TEST_F(MobileCoinGeometryTest, AMissingLowDetailMeshFallsBackToTheNextLargerOne) {
    engine::Resources::RegisterGenerator<engine::Mesh>(MobileCoinGeometry::FarPath, [] { return nullptr; });
    EXPECT_EQ(Choice(0, 10.0f), "Coin8");

    engine::Resources::RegisterGenerator<engine::Mesh>(MobileCoinGeometry::DistantPath, [] { return nullptr; });
    // Without this, the meshes found by the previous Choice could still be used and the new
    // generator would go unnoticed. The first step needs no reset, since SetUp has just done one.
    MobileCoinGeometry::Reset();
    EXPECT_EQ(Choice(0, 10.0f), "Coin16");

    engine::Resources::RegisterGenerator<engine::Mesh>(MobileCoinGeometry::MediumPath, [] { return nullptr; });
    MobileCoinGeometry::Reset();
    EXPECT_EQ(Choice(0, 10.0f), "Full coin");
}

} // namespace
} // namespace velmora
