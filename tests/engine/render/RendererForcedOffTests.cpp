// A forced-off renderer stays hidden through being switched off and on again, and draws again once released.
#include "RenderTestFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace velmora::test {
namespace {

using namespace engine;

class RendererForcedOffTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        GameObject& view = Object("Camera");
        view.GetTransform().SetPosition(Vector3{0.0f, 0.0f, -10.0f});
        view.AddComponent<Camera>();
        GameObject& cube = Object("Cube");
        cube.AddComponent<MeshFilter>(Primitives::SharedMesh(PrimitiveType::Cube));
        renderer = &cube.AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Find("Velmora/Unlit/Color")));
    }

    static int DrawCalls() {
        PlayerLoop::RunFrame(1.0 / 60.0);
        return RenderSystem::LastFrameStats().drawCalls;
    }

    MeshRenderer* renderer = nullptr;
};

TEST_F(RendererForcedOffTest, AForcedOffRendererDrawsNothingWhileStillEnabled) {
    ASSERT_EQ(DrawCalls(), 1);
    renderer->SetForcedOff(true);
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_EQ(DrawCalls(), 0);
}

TEST_F(RendererForcedOffTest, EnablingAgainDoesNotShowAForcedOffRenderer) {
    renderer->SetForcedOff(true);
    renderer->SetEnabled(false);
    renderer->SetEnabled(true);
    EXPECT_EQ(DrawCalls(), 0);
    renderer->SetForcedOff(false);
    EXPECT_EQ(DrawCalls(), 1);
}

TEST_F(RendererForcedOffTest, ADisabledRendererStaysHiddenWhenTheFlagIsCleared) {
    renderer->SetEnabled(false);
    renderer->SetForcedOff(true);
    renderer->SetForcedOff(false);
    EXPECT_FALSE(renderer->ForcedOff());
    EXPECT_EQ(DrawCalls(), 0);
}

} // namespace
} // namespace velmora::test
