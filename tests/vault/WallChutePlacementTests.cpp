/*
 * Checks where a chute is hung on a wall, or that no spot is found. Each case builds solids, drawn
 * beams or other scenery in the active scene, then asks through Place for the spot on one fixed
 * wall and compares it. The cases cover the candidate heights, the offsets along the wall in steps
 * of 1.4 m, and what blocks a candidate. Scenery must stand before Place is called, and cases that
 * loop reset the engine between rounds so that earlier obstacles do not count.
 */
#include "vault/WallChutePlacement.h"

#include "coins/PileSceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace velmora::test {

namespace {

// Passed as the ceiling of a floor with nothing above it, which gives the single height of 0.8 m
// over the floor instead of heights stepped down from a ceiling.
constexpr float Top = std::numeric_limits<float>::infinity();
/// The middle of the far wall; the chute hangs 4 cm in front of it.
constexpr engine::Vector3 Wall{0.0f, 0.0f, 10.0f};

class WallChutePlacementTest : public PileScene {
protected:
    /// The spot for a floor at 0 under `ceiling`, below a surface at `surface`, on a wall of `halfWidth`.
    std::optional<engine::Vector3> Place(float floor = 0.0f, float ceiling = Top, float surface = 5.0f,
                                         float halfWidth = 12.0f) {
        // Constructed anew on each call, so obstacles a case adds between two calls are already in
        // the scene.
        const WallChutePlacement placement(engine::SceneManager::ActiveScene());
        // Starts away from the origin so that the check below notices a failed search that leaves
        // the output untouched.
        engine::Vector3 position{1.0f, 1.0f, 1.0f};
        if (!placement.TryPlace(Wall, engine::Quat::Identity, floor, ceiling, surface, halfWidth, position)) {
            EXPECT_EQ(position, engine::Vector3{}) << "a floor without a spot reports the origin";
            return std::nullopt;
        }
        return position;
    }

    /// A drawn cube spanning `low` to `high` with one material called `material`.
    static engine::GameObject& DrawnCube(const std::string& material, const engine::Vector3& low,
                                         const engine::Vector3& high) {
        engine::GameObject& cube = engine::GameObject::Create("Beam");
        // For x from -0.85 to -0.65 this gives a centre of -0.75 and a scale of 0.2. The cube gets
        // no collider, so only a check that looks at renderers can find it.
        cube.GetTransform().SetPosition((low + high) * 0.5f);
        cube.GetTransform().SetLocalScale(high - low);
        cube.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(engine::PrimitiveType::Cube));
        cube.AddComponent<engine::MeshRenderer>(Named(material));
        return cube;
    }

    static std::shared_ptr<engine::Material> Named(const std::string& name) {
        // Names a copy, because renaming the shared default material would affect its other users.
        auto material = std::make_shared<engine::Material>(*engine::Primitives::DefaultMaterial());
        material->SetName(name);
        return material;
    }
};

// The depth is surface minus floor: 5 - 4.5 = 0.5 m is too shallow, while 5 - 4.2 = 0.8 m sits on
// the limit and still gets a chute.
TEST_F(WallChutePlacementTest, AFloorBuriedLessThanEightyCentimetresGetsNoChute) {
    EXPECT_FALSE(Place(4.5f, Top, 5.0f));
    EXPECT_TRUE(Place(4.2f, Top, 5.0f));
}

TEST_F(WallChutePlacementTest, TheTopFloorsChuteHangsEightyCentimetresAboveItsFloorInFrontOfTheWall) {
    const auto spot = Place();
    ASSERT_TRUE(spot);
    ExpectVectorNear(*spot, {0.0f, 0.8f, 9.96f}, 1e-5f);
}

// The slab is 30 m long and the wall 24 m, so no sideways offset escapes it and only another
// height could help.
TEST_F(WallChutePlacementTest, TheTopFloorTriesNoLowerHeight) {
    // A wall of solid in front of the whole chute line at the top floor's one height.
    MakeSlab("Railing", {-15.0f, 0.5f, 7.0f}, {15.0f, 1.2f, 8.0f});
    EXPECT_FALSE(Place());
}

TEST_F(WallChutePlacementTest, AFloorUnderAnotherHangsUnderItsCeilingAndFallsBackHalfAMetreAtATime) {
    const auto high = Place(0.0f, 4.0f, 5.0f);
    ASSERT_TRUE(high);
    EXPECT_NEAR(high->y, 2.85f, 1e-5f); // min(4 - 1.15, 5 - 0.5)
    MakeSlab("Duct", {-15.0f, 2.5f, 7.0f}, {15.0f, 3.2f, 8.0f});
    const auto lower = Place(0.0f, 4.0f, 5.0f);
    ASSERT_TRUE(lower);
    EXPECT_NEAR(lower->y, 1.85f, 1e-5f); // 2.35 still reaches the duct
}

// An offset fits when its distance from the centre plus 0.7 m stays within the half width: 1.4 +
// 0.7 = 2.1 fits a wall of 2.1 but not one of 2.0.
TEST_F(WallChutePlacementTest, TheWallsHalfWidthAdmitsLateralOffsets) {
    struct Case {
        float halfWidth;
        bool centreBlocked;
        std::optional<float> x;
    };
    const Case cases[] = {
        {0.69f, false, std::nullopt}, // no offset fits
        {0.7f, false, 0.0f},          // the centre only
        {2.0f, true, std::nullopt},   // the centre only, and it is blocked
        {2.1f, true, 1.4f},           // +1.4 fits
        {2.8f, true, 1.4f},
    };
    for (const Case& c : cases) {
        PileScene::ResetEngine();
        if (c.centreBlocked) {
            MakeBox("Post", {0.0f, 0.8f, 8.0f}, {0.2f, 0.2f, 0.2f});
        }
        const auto spot = Place(0.0f, Top, 5.0f, c.halfWidth);
        // Stops the case on a mismatch, so the expected x below is read only when it has a value.
        ASSERT_EQ(spot.has_value(), c.x.has_value()) << "half width " << c.halfWidth;
        if (spot) {
            EXPECT_NEAR(spot->x, *c.x, 1e-5f) << "half width " << c.halfWidth;
        }
    }
}

TEST_F(WallChutePlacementTest, ConcreteTouchingTheChutesBodyMovesItToTheNextOffset) {
    struct Case {
        std::string material;
        float x;
    };
    // The material name counts when it contains "castconcrete" in either case; the steel beam in
    // the same place leaves the chute at the centre.
    const Case cases[] = {{"CastConcrete", 1.4f}, {"M_castconcrete_wall", 1.4f}, {"Painted steel", 0.0f}};
    for (const Case& c : cases) {
        PileScene::ResetEngine();
        // A beam behind the space in front of the chute whose face meets the body's left face.
        DrawnCube(c.material, {-0.85f, 0.55f, 9.9f}, {-0.65f, 1.05f, 10.3f});
        const auto spot = Place();
        ASSERT_TRUE(spot) << c.material;
        EXPECT_NEAR(spot->x, c.x, 1e-5f) << c.material;
    }
}

TEST_F(WallChutePlacementTest, AConcreteRendererWithoutAMeshBlocksItsWholeBox) {
    engine::GameObject& marker = engine::GameObject::Create("Concrete marker");
    marker.GetTransform().SetPosition({0.0f, 0.8f, 9.9f});
    marker.AddComponent<engine::MeshRenderer>(Named("CastConcrete"));
    const auto spot = Place();
    ASSERT_TRUE(spot);
    EXPECT_NEAR(spot->x, 1.4f, 1e-5f);
}

// The three obstacles cover the centre spot, and the pile's collider is 30 m wide, so counting one
// of them would move the chute or leave it without a spot.
TEST_F(WallChutePlacementTest, TriggersRigidBodiesAndThePileNeverBlockAChute) {
    MakeBox("Trigger", {0.0f, 0.8f, 8.0f}, {1.0f, 1.0f, 1.0f}).GetComponent<engine::BoxCollider>()->SetTrigger(true);
    MakeBox("Crate", {0.0f, 0.8f, 8.5f}, {1.0f, 1.0f, 1.0f}).AddComponent<engine::Rigidbody>();
    MakePile(8, 8).GetGameObject().AddComponent<engine::BoxCollider>().SetSize({30.0f, 30.0f, 30.0f});
    const auto spot = Place();
    ASSERT_TRUE(spot);
    EXPECT_NEAR(spot->x, 0.0f, 1e-5f);
}

TEST_F(WallChutePlacementTest, ASolidInFrontOfTheCentreMovesTheChuteAlongTheWallPlusFirst) {
    MakeBox("Pillar", {0.0f, 0.8f, 8.0f}, {1.0f, 1.0f, 1.0f});
    const auto spot = Place();
    ASSERT_TRUE(spot);
    EXPECT_NEAR(spot->x, 1.4f, 1e-5f);
    // The first pillar still stands, so with 0 and +1.4 both blocked the search goes on to -1.4.
    MakeBox("Pillar", {1.4f, 0.8f, 8.0f}, {1.0f, 1.0f, 1.0f});
    EXPECT_NEAR(Place()->x, -1.4f, 1e-5f);
}

} // namespace
} // namespace velmora::test
