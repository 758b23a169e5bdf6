#include "CoreTestFixture.h"

#include "engine/core/GameObject.h"

namespace {

class TransformTest : public velmora::test::CoreTest {};

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, ChildPointsFollowTheParentsTranslationRotationAndScale) {
    engine::GameObject& parent = engine::GameObject::Create("p");
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    parent.GetTransform().SetLocalRotation(engine::Quat::Euler(0, 90, 0)); // +Z turns to +X
    parent.GetTransform().SetLocalScale({2, 2, 2});
    engine::GameObject& child = parent.CreateChild("c");
    child.GetTransform().SetLocalPosition({0, 0, 1});

    ExpectNear(child.GetTransform().Position(), {3, 0, 0});
    ExpectNear(parent.GetTransform().TransformPoint({0, 0, 1}), {3, 0, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint({3, 0, 0}), {0, 0, 1});
    ExpectNear(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
}

TEST_F(TransformTest, ChangeStampGrowsWhenAnAncestorMoves) {
    engine::GameObject& parent = engine::GameObject::Create("p");
    engine::GameObject& child = parent.CreateChild("c");
    const std::uint64_t before = child.GetTransform().ChangeStamp();
    parent.GetTransform().SetPosition({0, 1, 0});
    EXPECT_GT(child.GetTransform().ChangeStamp(), before);
}

TEST_F(TransformTest, LatestChangeStampFollowsTheNewestChangeAnywhere) {
    engine::GameObject& first = engine::GameObject::Create("a");
    engine::GameObject& second = engine::GameObject::Create("b");
    const std::uint64_t before = engine::Transform::LatestChangeStamp();
    EXPECT_EQ(engine::Transform::LatestChangeStamp(), before);
    second.GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_GT(engine::Transform::LatestChangeStamp(), before);
    EXPECT_EQ(engine::Transform::LatestChangeStamp(), second.GetTransform().ChangeStamp());
    EXPECT_LT(first.GetTransform().ChangeStamp(), engine::Transform::LatestChangeStamp());
}

} // namespace
