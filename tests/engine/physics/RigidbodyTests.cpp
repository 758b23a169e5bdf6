/*
 * Steps the simulation through the player loop and checks how rigid bodies move, collide, sleep
 * and carry their colliders. A typical test builds objects, sets the body's properties, runs a
 * number of 0.02 s steps and compares the result with a value worked out by hand. Positions are
 * read from the object's transform, so the tests also cover the write-back from physics to the
 * scene. Collision events are gathered by subscribers during the steps and examined afterwards.
 */
#include "PhysicsTestFixture.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <vector>

namespace {

using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::Vector3;
using velmora::test::ExpectVectorNear;

class RigidbodyTest : public velmora::test::PhysicsTest {
protected:
    /// A ball of radius 0.5 with a rigid body, at `position`.
    static Rigidbody& MakeBall(const Vector3& position) {
        GameObject& object = GameObject::Create("ball");
        object.GetTransform().SetPosition(position);
        // No radius is set, so the resting heights in these tests depend on the collider's default
        // of 0.5.
        object.AddComponent<engine::SphereCollider>();
        return object.AddComponent<Rigidbody>();
    }
    static Vector3 PositionOf(const Rigidbody& body) { return body.GetGameObject().GetTransform().Position(); }
};

TEST_F(RigidbodyTest, ABodyFallsUnderGravityStepByStep) {
    Rigidbody& body = MakeBall({0, 10, 0});
    RunSteps(50);
    // Each 0.02 s step adds g dt to the speed, then moves by the new speed: after n steps the drop is
    // g dt^2 n (n + 1) / 2.
    const float drop = 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
    EXPECT_NEAR(PositionOf(body).y, 10 - drop, 1e-3f);
    EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);
}

TEST_F(RigidbodyTest, ABodyWithoutGravityKeepsItsVelocity) {
    Rigidbody& body = MakeBall({0, 10, 0});
    body.SetUseGravity(false);
    body.SetVelocity({2, 0, -1});
    body.SetAngularDrag(0);
    RunSteps(25);
    ExpectVectorNear(PositionOf(body), {1, 10, -0.5f}, 1e-4f);
}

// Each step divides the speed by 1 + 0.02 * 5 = 1.1, leaving 0.386 after ten steps. Multiplying by
// 0.9 instead would leave 0.349 and fail.
TEST_F(RigidbodyTest, DragSlowsABodyByOnePlusStepTimesDragEachStep) {
    Rigidbody& body = MakeBall({0, 10, 0});
    body.SetUseGravity(false);
    body.SetDrag(5);
    body.SetVelocity({1, 0, 0});
    RunSteps(10);
    EXPECT_NEAR(body.Velocity().x, std::pow(1.0f / 1.1f, 10.0f), 1e-4f);
}

TEST_F(RigidbodyTest, ADroppedBallComesToRestOnTheFloorAndSleeps) {
    MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& body = MakeBall({0, 3, 0});
    // The 2.5 m fall takes about 0.7 s of these 5 s; the rest is time to settle and fall asleep.
    RunSteps(250);
    EXPECT_NEAR(PositionOf(body).y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 0.05f);
    EXPECT_TRUE(body.IsSleeping());
}

// At 3 m/s, 20 steps would lift the ball by 1.2 m, so staying at y 5 shows that the velocity has
// no effect. After the transform is moved, the ray must find the collider at the new place too.
TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndIgnoresVelocity) {
    Rigidbody& body = MakeBall({0, 5, 0});
    body.SetKinematic(true);
    body.SetVelocity({0, 3, 0});
    RunSteps(20);
    ExpectVectorNear(PositionOf(body), {0, 5, 0}, 1e-6f);
    body.GetGameObject().GetTransform().SetPosition({1, 5, 0});
    RunSteps(1);
    ExpectVectorNear(PositionOf(body), {1, 5, 0}, 1e-6f);
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine::Ray({1, 10, 0}, {0, -1, 0}), 10, hit));
    EXPECT_EQ(hit.collider->AttachedRigidbody(), &body);
}

TEST_F(RigidbodyTest, ABodyReleasedFromKinematicTakesTheVelocityItIsThrownWith) {
    Rigidbody& body = MakeBall({0, 5, 0});
    body.SetKinematic(true);
    RunSteps(3);
    body.SetKinematic(false);
    body.SetUseGravity(false);
    // The velocities are set after the body stops being kinematic. Five steps at 10 m/s cover 1 m,
    // and the default angular drag of 0.05 divides the spin by 1.001 each step.
    body.SetVelocity({10, 0, 0});
    body.SetAngularVelocity({0, 8, 0});
    RunSteps(5);
    EXPECT_NEAR(PositionOf(body).x, 1.0f, 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().y, 8.0f * std::pow(1.0f / (1.0f + 0.02f * 0.05f), 5.0f), 1e-3f);
}

// The bar has no collider of its own. The child's must attach to the body above it and fall along,
// keeping its offset of 2 in x, where the ray looks for it.
TEST_F(RigidbodyTest, ChildCollidersMoveWithTheBodyOnTheirAncestor) {
    GameObject& bar = GameObject::Create("bar");
    bar.GetTransform().SetPosition({0, 10, 0});
    Rigidbody& body = bar.AddComponent<Rigidbody>();
    GameObject& end = bar.CreateChild("end");
    end.GetTransform().SetLocalPosition({2, 0, 0});
    auto& endCollider = end.AddComponent<engine::BoxCollider>();
    EXPECT_EQ(endCollider.AttachedRigidbody(), &body);
    RunSteps(50);
    engine::RaycastHit hit;
    const float y = PositionOf(body).y;
    ASSERT_LT(y, 6.0f);
    ASSERT_TRUE(Physics::Raycast(engine::Ray({2, 20, 0}, {0, -1, 0}), 30, hit));
    EXPECT_EQ(hit.collider, &endCollider);
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
}

TEST_F(RigidbodyTest, CollisionReportsEnterStayAndExitWithContactsAndImpactSpeed) {
    GameObject& floor = MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& barObject = MakeBox("bar", {0, 1.3f, 0}, {0.6f, 0.2f, 0.2f});
    Rigidbody& bar = barObject.AddComponent<Rigidbody>();
    Collider& barCollider = *barObject.GetComponent<Collider>();
    Collider& floorCollider = *floor.GetComponent<Collider>();

    std::vector<Collision> barEnters;
    std::vector<Collision> floorEnters;
    int stays = 0;
    int exits = 0;
    const auto s1 = barCollider.CollisionEnter().Subscribe([&](const Collision& c) { barEnters.push_back(c); });
    const auto s2 = floorCollider.CollisionEnter().Subscribe([&](const Collision& c) { floorEnters.push_back(c); });
    const auto s3 = barCollider.CollisionStay().Subscribe([&](const Collision&) { ++stays; });
    const auto s4 = barCollider.CollisionExit().Subscribe([&](const Collision& c) {
        ++exits;
        EXPECT_EQ(c.collider, &floorCollider);
    });

    // The bar's bottom falls 1.2 m: it strikes at about sqrt(2 g h) = 4.85 m/s.
    RunSteps(60);
    ASSERT_EQ(barEnters.size(), 1u);
    ASSERT_EQ(floorEnters.size(), 1u);
    const Collision& hitFloor = barEnters.front();
    EXPECT_EQ(hitFloor.collider, &floorCollider);
    EXPECT_EQ(hitFloor.rigidbody, nullptr);
    ASSERT_FALSE(hitFloor.contacts.empty());
    for (const engine::ContactPoint& contact : hitFloor.contacts) {
        EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
        // Each side sees the contact from its own view: the normal points towards the receiver, up
        // for the bar and down for the floor. The relative velocity is the other side's minus its
        // own, so the bar gets about +4.85 and the floor the opposite.
        ExpectVectorNear(contact.normal, {0, 1, 0}, 1e-3f);
    }
    EXPECT_NEAR(hitFloor.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.2f), 0.25f);
    EXPECT_EQ(floorEnters.front().collider, &barCollider);
    EXPECT_EQ(floorEnters.front().rigidbody, &bar);
    EXPECT_NEAR(floorEnters.front().relativeVelocity.y, -hitFloor.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(floorEnters.front().contacts.front().normal.y, -1.0f, 1e-3f);
    EXPECT_GT(stays, 10);
    EXPECT_EQ(exits, 0);

    // Moving the bar away by its transform must still end the contact, and the exit arrives with
    // the next step.
    barObject.GetTransform().SetPosition({0, 5, 0});
    RunSteps(1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(barEnters.size(), 1u);
}

TEST_F(RigidbodyTest, BodiesPassThroughWhatTheyMustNotTouch) {
    struct Case {
        const char* name;
        bool detectCollisions;
        bool ignoreLayers;
        bool floorIsTrigger;
    };
    const Case cases[] = {
        {"collisions off", false, false, false},
        {"ignored layer pair", true, true, false},
        {"trigger floor", true, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // SetUp runs once per test, not per row, so the previous row's objects and ignored layer
        // pair have to be cleared here.
        ResetEngine();
        GameObject& floor = MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20});
        floor.SetLayer(9);
        floor.GetComponent<Collider>()->SetTrigger(test.floorIsTrigger);
        Rigidbody& body = MakeBall({0, 2, 0});
        body.GetGameObject().SetLayer(8);
        body.SetDetectCollisions(test.detectCollisions);
        Physics::IgnoreLayerCollision(8, 9, test.ignoreLayers);
        RunSteps(50);
        // Free fall takes the ball from y 2 to about -3, while a solid floor would hold it at 0.5.
        EXPECT_LT(PositionOf(body).y, -1.0f);
    }
}

// The second frame adds half a step of time and runs no new step. The smooth body is drawn halfway
// between its last two positions, 0 and 0.02, so it trails the simulation; the plain one stays at
// 0.02.
TEST_F(RigidbodyTest, InterpolationPlacesTheObjectBetweenTheLastTwoSteps) {
    Rigidbody& smooth = MakeBall({0, 10, 0});
    Rigidbody& plain = MakeBall({0, 20, 0});
    for (Rigidbody* body : {&smooth, &plain}) {
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        body->SetVelocity({1, 0, 0});
    }
    smooth.SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    engine::PlayerLoop::RunFrame(0.02); // one step: the body is at x = 0.02
    engine::PlayerLoop::RunFrame(0.01); // half way to the next step
    EXPECT_NEAR(PositionOf(smooth).x, 0.01f, 1e-5f);
    EXPECT_NEAR(PositionOf(plain).x, 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, ABodyRestingOnAMeshFallsWhenTheMeshIsReplacedBeneathIt) {
    auto& ground = GameObject::Create("ground").AddComponent<engine::MeshCollider>();
    const std::vector<Vector3> high{{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    const std::vector<Vector3> low{{-5, -3, -5}, {5, -3, -5}, {-5, -3, 5}, {5, -3, 5}};
    // Both triangles are wound so that their normals point up, towards the ball.
    const std::vector<std::uint32_t> indices{0, 2, 1, 1, 2, 3};
    ground.SetMesh(high, indices);
    Rigidbody& body = MakeBall({0, 1, 0});
    RunSteps(250);
    ASSERT_TRUE(body.IsSleeping());
    EXPECT_NEAR(PositionOf(body).y, 0.5f, 0.02f);
    // The ball is asleep here, so replacing the mesh must wake it, or it would hang at 0.5. It
    // then comes to rest at -3 + 0.5 = -2.5.
    ground.SetMesh(low, indices);
    RunSteps(100);
    EXPECT_NEAR(PositionOf(body).y, -2.5f, 0.02f);
}

TEST_F(RigidbodyTest, MassMustBePositiveAndDragNotNegative) {
    Rigidbody& body = MakeBall({0, 0, 0});
    EXPECT_THROW(body.SetMass(0), std::invalid_argument);
    EXPECT_THROW(body.SetDrag(-1), std::invalid_argument);
    // NaN is not less than zero, so a plain negative check would accept it. Zero drag is allowed,
    // as other tests here set it.
    EXPECT_THROW(body.SetAngularDrag(std::nanf("")), std::invalid_argument);
    body.SetMass(3);
    EXPECT_EQ(body.Mass(), 3.0f);
}

// Physics refuses to reset while a body exists, so the scene manager must be reset first, the
// order that ResetEngine follows.
TEST_F(RigidbodyTest, ResetRefusesWhileBodiesRemain) {
    MakeBall({0, 0, 0});
    EXPECT_THROW(Physics::Reset(), std::logic_error);
    engine::SceneManager::Reset();
    EXPECT_NO_THROW(Physics::Reset());
}

} // namespace
