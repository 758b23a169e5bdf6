/*
 * Checks how volumes combine into the post-processing profile a camera receives. The fixture
 * supplies a camera with post-processing on, and its helper adds volumes that differ in priority,
 * bloom and layer. Tests then evaluate the camera and read the bloom, or ask one volume for its
 * influence at a point.
 */
#include "RenderTestFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"

namespace velmora::test {
namespace {

using namespace engine;

class PostProcessVolumeTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        camera = &Object("Camera").AddComponent<Camera>();
        camera->SetRenderPostProcessing(true);
    }

    // Builds a separate profile per call, so changing one volume's bloom leaves the others alone.
    PostProcessVolume& Volume(float priority, float bloomIntensity, int layer = 0) {
        GameObject& object = Object("Volume");
        object.SetLayer(layer);
        PostProcessVolume& volume = object.AddComponent<PostProcessVolume>();
        auto profile = std::make_shared<PostProcessProfile>();
        profile->bloom.active = true;
        profile->bloom.intensity = bloomIntensity;
        volume.SetProfile(profile);
        volume.SetPriority(priority);
        return volume;
    }

    Camera* camera = nullptr;
};

TEST_F(PostProcessVolumeTest, HigherPriorityVolumesBlendOverLowerOnesByTheirWeight) {
    // Added before the lower one, so creation order cannot give the result: 0.6 + (0.2 - 0.6) *
    // 0.5 = 0.4.
    Volume(100.0f, 0.2f).SetWeight(0.5f);
    Volume(0.0f, 0.6f);
    const PostProcessProfile result = PostProcessVolume::Evaluate(*camera);
    EXPECT_TRUE(result.bloom.active);
    EXPECT_NEAR(result.bloom.intensity, 0.4f, 1e-6f);
}

TEST_F(PostProcessVolumeTest, OnlyVolumesOnTheCamerasVolumeLayersApply) {
    Volume(0.0f, 0.24f, 5);
    EXPECT_FALSE(PostProcessVolume::Evaluate(*camera).bloom.active);
    // OR keeps the layers already in the mask.
    camera->SetVolumeLayerMask(camera->VolumeLayerMask() | (1 << 5));
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate(*camera).bloom.intensity, 0.24f);
}

TEST_F(PostProcessVolumeTest, ACameraWithoutPostProcessingGetsNothing) {
    Volume(0.0f, 1.0f);
    camera->SetRenderPostProcessing(false);
    EXPECT_FALSE(PostProcessVolume::Evaluate(*camera).bloom.active);
}

TEST_F(PostProcessVolumeTest, ALocalVolumeFadesOverItsBlendDistance) {
    PostProcessVolume& local = Volume(0.0f, 1.0f);
    local.SetIsGlobal(false);
    // The box reaches 1 from the origin, so x = 3 is 2 outside, half of the blend distance of 4,
    // and x = 6 is 5 outside, beyond it.
    local.SetSize(Vector3{2.0f});
    local.SetBlendDistance(4.0f);
    EXPECT_FLOAT_EQ(local.InfluenceAt(Vector3{0.5f, 0.0f, 0.0f}), 1.0f);
    EXPECT_FLOAT_EQ(local.InfluenceAt(Vector3{3.0f, 0.0f, 0.0f}), 0.5f);
    EXPECT_FLOAT_EQ(local.InfluenceAt(Vector3{6.0f, 0.0f, 0.0f}), 0.0f);
}

} // namespace
} // namespace velmora::test
