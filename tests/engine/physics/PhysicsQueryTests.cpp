/*
 * Checks ray casts, sphere casts, overlaps, closest points and world bounds against a small scene
 * whose answers can be worked out by hand. The fixture rebuilds that scene for each test, so a
 * test may move, scale, relayer or switch off an object without affecting the next. Table-driven
 * tests run one query per row and compare the results; the others call the queries directly around
 * one rule, such as masks, triggers or buffer size. No simulation step runs here, so queries must
 * see colliders as soon as they are created or changed.
 */
#include "PhysicsTestFixture.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;
using velmora::test::ExpectVectorNear;

// The test scene (metres): a floor whose top is y = 0; a 2 m crate spanning x 2..4, y 0..2, z -1..1; a ball of
// radius 1 at (-3, 1, 0); a pillar capsule of radius 0.5 from y 0 to 3 at (0, 1.5, 4); and a 2 x 0.2 x 2 plate at
// (0, 1, -4) tilted 30 degrees about x, so its top faces (0, cos 30, sin 30).
class PhysicsQueryTest : public velmora::test::PhysicsTest {
protected:
    // The base SetUp comes first because it resets the scene manager and physics, which would
    // discard objects made before it.
    void SetUp() override {
        PhysicsTest::SetUp();
        MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        crate = &MakeBox("crate", {3, 1, 0}, {2, 2, 2});
        GameObject& ballObject = GameObject::Create("ball");
        ballObject.GetTransform().SetPosition({-3, 1, 0});
        ballObject.AddComponent<engine::SphereCollider>().SetRadius(1.0f);
        ball = &ballObject;
        GameObject& pillarObject = GameObject::Create("pillar");
        pillarObject.GetTransform().SetPosition({0, 1.5f, 4});
        auto& capsule = pillarObject.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(3.0f);
        pillar = &pillarObject;
        plate = &MakeBox("plate", {0, 1, -4}, {2, 0.2f, 2}, engine::Quat::AngleAxis(30, engine::Vec3::Right));
    }

    static Collider& ColliderOf(GameObject& object) { return *object.GetComponent<Collider>(); }

    GameObject* crate = nullptr;
    GameObject* ball = nullptr;
    GameObject* pillar = nullptr;
    GameObject* plate = nullptr;
};

// One row serves both the ray and the sphere cast tables. On an expected miss the last three
// fields are not compared. For a sphere cast, distance is the centre's travel, while point lies on
// the collider's surface.
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    const char* expectedCollider; // nullptr: a miss
    Vector3 point;
    Vector3 normal;
    float distance;
};

TEST_F(PhysicsQueryTest, RaysHitTheExpectedColliderPointAndNormal) {
    // Serves two shapes: the ball's half-chord 0.5 above its centre, sqrt(1 - 0.25) = 0.866, and
    // cos 30 in the plate's normal.
    const float halfRoot3 = std::sqrt(0.75f);
    // The upper cap is centred at y 2.5 and the ray runs 0.2 off the axis, so it lands at 2.5 +
    // sqrt(0.21) = 2.958.
    const float capTop = 2.5f + std::sqrt(0.25f - 0.04f);
    // Half the plate's thickness measured straight up through the tilt: 0.1 / 0.866 = 0.1155, so
    // the ray from y 5 travels 3.8845.
    const float plateRise = 0.1f / std::cos(30.0f * engine::Mathf::Deg2Rad);
    // A ray that starts inside a collider must not report it. The floor reaches 20 m each way from
    // the origin, so the unbounded ray at x and z 15 still lands on it.
    const std::array cases{
        RayCase{"down onto the floor", {8, 5, 8}, {0, -1, 0}, 10, "floor", {8, 0, 8}, {0, 1, 0}, 5},
        RayCase{"into the crate's face", {0, 1, 0}, {1, 0, 0}, 10, "crate", {2, 1, 0}, {-1, 0, 0}, 2},
        RayCase{"into the ball's side", {0, 1, 0}, {-1, 0, 0}, 10, "ball", {-2, 1, 0}, {1, 0, 0}, 2},
        RayCase{"across the ball's upper half",
                {0, 1.5f, 0},
                {-1, 0, 0},
                10,
                "ball",
                {-3 + halfRoot3, 1.5f, 0},
                {halfRoot3, 0.5f, 0},
                3 - halfRoot3},
        RayCase{"into the pillar's side", {0, 1.5f, 0}, {0, 0, 1}, 10, "pillar", {0, 1.5f, 3.5f}, {0, 0, -1}, 3.5f},
        RayCase{"down onto the pillar's cap",
                {0, 5, 4.2f},
                {0, -1, 0},
                10,
                "pillar",
                {0, capTop, 4.2f},
                Vector3{0, capTop - 2.5f, 0.2f} / 0.5f,
                5 - capTop},
        RayCase{"down onto the tilted plate",
                {0, 5, -4},
                {0, -1, 0},
                10,
                "plate",
                {0, 1 + plateRise, -4},
                {0, halfRoot3, 0.5f},
                4 - plateRise},
        RayCase{"up into the open", {0, 5, 0}, {0, 1, 0}, 100, nullptr, {}, {}, 0},
        RayCase{"short of the crate", {0, 1, 0}, {1, 0, 0}, 1.5f, nullptr, {}, {}, 0},
        RayCase{"out of the crate from inside", {3, 1, 0}, {1, 0, 0}, 10, nullptr, {}, {}, 0},
        RayCase{"unbounded, far onto the floor",
                {15, 30, 15},
                {0, -1, 0},
                std::numeric_limits<float>::infinity(),
                "floor",
                {15, 0, 15},
                {0, 1, 0},
                30},
    };
    for (const RayCase& test : cases) {
        SCOPED_TRACE(test.name);
        RaycastHit hit;
        const bool found = Physics::Raycast(Ray(test.origin, test.direction), test.maxDistance, hit);
        // ASSERT ends the whole test on a mismatch, because the checks below dereference
        // hit.collider, which needs a real hit.
        ASSERT_EQ(found, test.expectedCollider != nullptr);
        if (!found) {
            continue;
        }
        EXPECT_EQ(hit.collider->GetGameObject().Name(), test.expectedCollider);
        ExpectVectorNear(hit.point, test.point, 1e-4f);
        ExpectVectorNear(hit.normal, test.normal, 1e-4f);
        EXPECT_NEAR(hit.distance, test.distance, 1e-4f);
    }
}

// The radius is 0.5 in each row, so a head-on cast travels 0.5 less than the ray: 2 becomes 1.5,
// and a limit of 1.4 falls short. In the last row the centre is outside the crate at x 1.8, but
// the sphere reaches x 2.3 and already overlaps it, so the crate is not reported.
TEST_F(PhysicsQueryTest, SphereCastsTouchTheExpectedColliderPointAndNormal) {
    const std::array cases{
        RayCase{"onto the floor", {8, 5, 8}, {0, -1, 0}, 10, "floor", {8, 0, 8}, {0, 1, 0}, 4.5f},
        RayCase{"into the crate's face", {0, 1, 0}, {1, 0, 0}, 10, "crate", {2, 1, 0}, {-1, 0, 0}, 1.5f},
        RayCase{"into the ball", {0, 1, 0}, {-1, 0, 0}, 10, "ball", {-2, 1, 0}, {1, 0, 0}, 1.5f},
        RayCase{"short of the crate", {0, 1, 0}, {1, 0, 0}, 1.4f, nullptr, {}, {}, 0},
        RayCase{"out of the crate it starts in", {1.8f, 1, 0}, {1, 0, 0}, 10, nullptr, {}, {}, 0},
    };
    for (const RayCase& test : cases) {
        SCOPED_TRACE(test.name);
        RaycastHit hit;
        const bool found = Physics::SphereCast(Ray(test.origin, test.direction), 0.5f, test.maxDistance, hit);
        ASSERT_EQ(found, test.expectedCollider != nullptr);
        if (!found) {
            continue;
        }
        EXPECT_EQ(hit.collider->GetGameObject().Name(), test.expectedCollider);
        ExpectVectorNear(hit.point, test.point, 2e-3f);
        ExpectVectorNear(hit.normal, test.normal, 2e-3f);
        EXPECT_NEAR(hit.distance, test.distance, 2e-3f);
    }
}

// From x -6, the ball's near side at x -4 is 2 away and the crate's face at x 2 is 8 away. The far
// sides add no hits.
TEST_F(PhysicsQueryTest, RaycastAllReportsEveryColliderOnceNearestFirst) {
    std::vector<RaycastHit> hits;
    // Reserving first lets the unchanged data pointer below show that the query filled the
    // caller's vector without reallocating it.
    hits.reserve(8);
    const auto* storage = hits.data();
    ASSERT_EQ(Physics::RaycastAll(Ray({-6, 1, 0}, {1, 0, 0}), 20, hits), 2u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "ball");
    EXPECT_NEAR(hits[0].distance, 2.0f, 1e-4f);
    EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "crate");
    EXPECT_NEAR(hits[1].distance, 8.0f, 1e-4f);
    EXPECT_EQ(hits.data(), storage);
    // The vector still holds two hits here, so this shows that a query without results clears old
    // ones.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 5, 0}, {0, 1, 0}), 20, hits), 0u);
    EXPECT_TRUE(hits.empty());
}

TEST_F(PhysicsQueryTest, SphereCastAllReportsEveryColliderItTouches) {
    std::vector<RaycastHit> hits;
    ASSERT_EQ(Physics::SphereCastAll(Ray({-6, 1, 0}, {1, 0, 0}), 0.5f, 20, hits), 2u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "ball");
    EXPECT_NEAR(hits[0].distance, 1.5f, 2e-3f);
    EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "crate");
    EXPECT_NEAR(hits[1].distance, 7.5f, 2e-3f);
}

// Bit n of the mask stands for layer n. The crate is the only collider on this ray within 10 m, so
// a miss means the mask left it out.
TEST_F(PhysicsQueryTest, LayerMasksSkipLayersAndDefaultCastsSkipTheIgnoreRaycastLayer) {
    crate->SetLayer(5);
    RaycastHit hit;
    const Ray towardCrate({0, 1, 0}, {1, 0, 0});
    EXPECT_TRUE(Physics::Raycast(towardCrate, 10, hit, 1u << 5));
    EXPECT_FALSE(Physics::Raycast(towardCrate, 10, hit, ~(1u << 5)));
    EXPECT_FALSE(Physics::SphereCast(towardCrate, 0.5f, 10, hit, ~(1u << 5)));

    // Only the default mask leaves this layer out; an explicit AllLayers finds the crate again.
    crate->SetLayer(Physics::IgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast(towardCrate, 10, hit));
    EXPECT_TRUE(Physics::Raycast(towardCrate, 10, hit, Physics::AllLayers));
}

// The sensor's near face is at 1 - 0.25 = 0.75, ahead of the crate at 2. A query that ignores
// triggers must carry on to the crate, not end in a miss.
TEST_F(PhysicsQueryTest, TriggersAreHitOnlyWhenTheQueryIncludesThem) {
    GameObject& sensor = MakeBox("sensor", {1, 1, 0}, {0.5f, 0.5f, 0.5f});
    sensor.GetComponent<Collider>()->SetTrigger(true);
    const Ray towardCrate({0, 1, 0}, {1, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(towardCrate, 10, hit, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "sensor");
    EXPECT_NEAR(hit.distance, 0.75f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(towardCrate, 10, hit, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "crate");

    // The small sphere lies wholly inside the sensor without reaching a face, so the count of 1
    // shows that overlaps cover the solid volume.
    std::array<Collider*, 4> found{};
    EXPECT_EQ(Physics::OverlapSphere({1, 1, 0}, 0.1f, found, Physics::AllLayers, QueryTriggerInteraction::Ignore), 0u);
    EXPECT_EQ(Physics::OverlapSphere({1, 1, 0}, 0.1f, found, Physics::AllLayers, QueryTriggerInteraction::Collide), 1u);
}

TEST_F(PhysicsQueryTest, ACastAgainstOneColliderIgnoresEverythingElse) {
    // The ball stands between the ray's origin and the crate, and the crate is on the ignore-raycast layer.
    crate->SetLayer(Physics::IgnoreRaycastLayer);
    RaycastHit hit;
    ASSERT_TRUE(ColliderOf(*crate).Raycast(Ray({-6, 1, 0}, {1, 0, 0}), 20, hit));
    EXPECT_EQ(hit.collider, &ColliderOf(*crate));
    ExpectVectorNear(hit.point, {2, 1, 0}, 1e-4f);
    ExpectVectorNear(hit.normal, {-1, 0, 0}, 1e-4f);
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    EXPECT_FALSE(ColliderOf(*crate).Raycast(Ray({-6, 1, 0}, {1, 0, 0}), 7.5f, hit));
    EXPECT_FALSE(ColliderOf(*ball).Raycast(Ray({0, 1, 0}, {1, 0, 0}), 20, hit));
}

TEST_F(PhysicsQueryTest, ClosestPointsLieOnTheSurfaceOrAreThePointItselfInside) {
    struct Case {
        GameObject* object;
        Vector3 from;
        Vector3 expected;
    };
    // The point (6, 4, 3) is clamped on each axis to the crate's corner (4, 2, 1), while (3.5,
    // 1.5, 0.5) is inside and comes back unchanged.
    const std::array cases{
        Case{crate, {0, 1, 0}, {2, 1, 0}},           Case{crate, {3.5f, 1.5f, 0.5f}, {3.5f, 1.5f, 0.5f}},
        Case{crate, {6, 4, 3}, {4, 2, 1}},           Case{ball, {-3, 4, 0}, {-3, 2, 0}},
        Case{pillar, {0, 1.5f, 0}, {0, 1.5f, 3.5f}}, Case{pillar, {0, 6, 4}, {0, 3, 4}},
    };
    for (const Case& test : cases) {
        ExpectVectorNear(ColliderOf(*test.object).ClosestPoint(test.from), test.expected, 1e-4f);
    }
}

// The return value counts the colliders written, not those touched: the low sphere spans y -0.2 to
// 0.4 and touches two, yet a one-slot buffer gives 1.
TEST_F(PhysicsQueryTest, OverlapsAreBoundedByTheResultBuffer) {
    std::array<Collider*, 4> found{};
    ASSERT_EQ(Physics::OverlapSphere({2.2f, 1, 0}, 0.3f, found), 1u);
    EXPECT_EQ(found[0], &ColliderOf(*crate));
    // Touching the floor and the crate's bottom edge at once, with room for only one.
    std::array<Collider*, 1> single{};
    EXPECT_EQ(Physics::OverlapSphere({2.2f, 0.1f, 0}, 0.3f, single), 1u);
    EXPECT_EQ(Physics::OverlapSphere({2.2f, 0.1f, 0}, 0.3f, found), 2u);
    EXPECT_EQ(Physics::OverlapSphere({0, 5, 0}, 0.5f, found), 0u);
    // The two radii add up to 1.5; the centres are 1.4 apart here and 1.6 in the next call.
    EXPECT_TRUE(Physics::CheckSphere({-3, 2.4f, 0}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({-3, 2.6f, 0}, 0.5f));
}

// Each cast directly follows a change, so queries must pick up position, scale and enabled state
// without waiting for a step.
TEST_F(PhysicsQueryTest, CastsSeeObjectsWhereTheyWereMovedScaledOrSwitched) {
    RaycastHit hit;
    const Ray towardCrate({0, 1, 0}, {1, 0, 0});
    crate->GetTransform().SetPosition({3, 1, 5});
    EXPECT_FALSE(Physics::Raycast(towardCrate, 10, hit));
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, 5}, {1, 0, 0}), 10, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);

    crate->GetTransform().SetPosition({3, 1, 0});
    // Doubling x widens the crate from 2 to 4 m about x 3, which moves its near face from x 2 to x
    // 1.
    crate->GetTransform().SetLocalScale({2, 1, 1});
    ASSERT_TRUE(Physics::Raycast(towardCrate, 10, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);

    ColliderOf(*crate).SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(towardCrate, 10, hit));
    ColliderOf(*crate).SetEnabled(true);
    crate->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(towardCrate, 10, hit));
    crate->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(towardCrate, 10, hit));

    // A child collider follows its parent.
    GameObject& holder = GameObject::Create("holder");
    GameObject& held = holder.CreateChild("held");
    held.GetTransform().SetLocalPosition({0, 0, 1});
    held.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    // The holder moves after the child's collider exists. The box ends up at z 1 with its near
    // face at 1.1, so the ray from z 5 travels 3.9.
    holder.GetTransform().SetPosition({0, 10, 0});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 5}, {0, 0, -1}), 10, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "held");
    EXPECT_NEAR(hit.distance, 3.9f, 1e-4f);
}

TEST_F(PhysicsQueryTest, AColliderSwitchedOffBeforeItsSceneFinishesBuildingStaysOut) {
    GameObject* box = nullptr;
    {
        // The inner braces end the build scope before the first cast, when the box is already
        // inactive. Ending the scope must not bring the box into queries; activating it later
        // must.
        const engine::BuildScope building;
        box = &MakeBox("built", {0, 1, -10}, {1, 1, 1});
        box->SetActive(false);
    }
    RaycastHit hit;
    // Starting at z -5 puts the ray just past the plate, whose tilted box ends near z -4.92.
    const Ray towardBox({0, 1, -5}, {0, 0, -1});
    EXPECT_FALSE(Physics::Raycast(towardBox, 10, hit));
    box->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(towardBox, 10, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "built");
}

// Extents are half sizes. Turning the plate's (1, 0.1, 1) by 30 degrees about x keeps x at 1 and
// mixes the others: y is 0.0866 + 0.5 = 0.587, z is 0.05 + 0.866 = 0.916.
TEST_F(PhysicsQueryTest, WorldBoundsEncloseTheCollider) {
    const engine::Bounds crateBounds = ColliderOf(*crate).WorldBounds();
    ExpectVectorNear(crateBounds.center, {3, 1, 0}, 1e-4f);
    ExpectVectorNear(crateBounds.extents, {1, 1, 1}, 1e-4f);
    const float c = std::cos(30.0f * engine::Mathf::Deg2Rad);
    const engine::Bounds plateBounds = ColliderOf(*plate).WorldBounds();
    ExpectVectorNear(plateBounds.center, {0, 1, -4}, 1e-4f);
    ExpectVectorNear(plateBounds.extents, {1, 0.1f * c + 0.5f, 0.05f + c}, 1e-4f);
}

// But for its one bad value, each query would find the crate, so the empty result comes from that
// value. NaN needs its own cases because ordered comparisons with it are false, so a check like
// distance <= 0 lets it through.
TEST_F(PhysicsQueryTest, UnusableQueriesFindNothing) {
    RaycastHit hit;
    std::vector<RaycastHit> hits;
    std::array<Collider*, 2> found{};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1, 0}, {0, 0, 0}), 10, hit));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1, 0}, {1, 0, 0}), 0, hit));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1, 0}, {1, 0, 0}), nan, hit));
    EXPECT_FALSE(Physics::Raycast(Ray({nan, 1, 0}, {1, 0, 0}), 10, hit));
    EXPECT_FALSE(Physics::SphereCast(Ray({0, 1, 0}, {1, 0, 0}), 0, 10, hit));
    EXPECT_EQ(Physics::SphereCastAll(Ray({0, 1, 0}, {1, 0, 0}), -1, 10, hits), 0u);
    EXPECT_EQ(Physics::OverlapSphere({2.2f, 1, 0}, nan, found), 0u);
}

// Valid layers run from 0 to 31. A pair is symmetric: setting (8, 9) reads back as (9, 8), and (8,
// 8) stays untouched.
TEST_F(PhysicsQueryTest, LayersOutsideTheRangeAreRefused) {
    EXPECT_THROW(Physics::IgnoreLayerCollision(0, 32), std::out_of_range);
    EXPECT_THROW(Physics::GetIgnoreLayerCollision(-1, 0), std::out_of_range);
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    Physics::IgnoreLayerCollision(9, 8, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

} // namespace
