// Keyframed clips pose named descendants of the model they are sampled on.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/AnimationClip.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Resets the scene manager before and after each test, so a test neither starts from nor leaves
// behind objects such as the several roots named "Model".
class AnimationClipTest : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::Reset(); }
    void TearDown() override { SceneManager::Reset(); }
};

// Fills the axes a track does not animate, because AddTrack takes one curve each for x, y and z.
AnimationCurve Flat(float value) {
    return AnimationCurve::Constant(value);
}

TEST_F(AnimationClipTest, LengthIsTheLastKeyOfAnyTrack) {
    AnimationClip clip;
    EXPECT_FLOAT_EQ(clip.Length(), 0.0f);
    clip.AddTrack("Flap", AnimatedProperty::LocalPosition, AnimationCurve::Linear(0.0f, 0.0f, 0.4f, 1.0f), Flat(0.0f),
                  Flat(0.0f));
    clip.AddTrack("Roller", AnimatedProperty::LocalEulerAngles, Flat(0.0f), Flat(0.0f),
                  AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 360.0f));
    // The tracks end at 0.4 and 1.0, and the clip takes the larger; the constant curves on the
    // other axes do not lengthen it.
    EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
}

TEST_F(AnimationClipTest, SamplingPosesPositionRotationAndScaleOfNamedDescendants) {
    GameObject& model = GameObject::Create("Model");
    GameObject& press = model.CreateChild("Body").CreateChild("Press");
    GameObject& roller = model.CreateChild("Roller");

    AnimationClip clip;
    // The path runs from the sampled model down through its children, separated by slashes. At 0.5
    // the y curve is halfway from 1 to 0, which gives 0.5.
    clip.AddTrack("Body/Press", AnimatedProperty::LocalPosition, Flat(0.5f),
                  AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f), Flat(0.0f));
    clip.AddTrack("Roller", AnimatedProperty::LocalEulerAngles, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f),
                  Flat(0.0f), Flat(0.0f));
    clip.AddTrack("", AnimatedProperty::LocalScale, Flat(2.0f), Flat(2.0f), Flat(2.0f));

    clip.SampleAnimation(model, 0.5f);

    EXPECT_FLOAT_EQ(press.GetTransform().LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(press.GetTransform().LocalPosition().y, 0.5f);
    EXPECT_NEAR(roller.GetTransform().LocalEulerAngles().x, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(model.GetTransform().LocalScale().y, 2.0f);
}

TEST_F(AnimationClipTest, TimesPastTheEndHoldTheLastKey) {
    GameObject& model = GameObject::Create("Model");
    GameObject& flap = model.CreateChild("Flap");
    AnimationClip clip;
    clip.AddTrack("Flap", AnimatedProperty::LocalPosition, Flat(0.0f), AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 3.0f),
                  Flat(0.0f));
    // The last key is at 1.0 with value 3. Carrying the slope on to 7.0 would give 21, and
    // wrapping would give some other value, so 3 proves the hold.
    clip.SampleAnimation(model, 7.0f);
    EXPECT_FLOAT_EQ(flap.GetTransform().LocalPosition().y, 3.0f);
}

TEST_F(AnimationClipTest, MissingPathsAreSkipped) {
    GameObject& model = GameObject::Create("Model");
    GameObject& flap = model.CreateChild("Flap");
    AnimationClip clip;
    // A child called Flap exists, but not below "Nowhere". The whole path has to match, so x stays
    // 0 instead of 9, and the track after the skipped one is still applied.
    clip.AddTrack("Nowhere/Flap", AnimatedProperty::LocalPosition, Flat(9.0f), Flat(9.0f), Flat(9.0f));
    clip.AddTrack("Flap", AnimatedProperty::LocalScale, Flat(0.5f), Flat(0.5f), Flat(0.5f));
    clip.SampleAnimation(model, 0.0f);
    EXPECT_FLOAT_EQ(flap.GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(flap.GetTransform().LocalScale().x, 0.5f);
}

} // namespace
} // namespace engine
