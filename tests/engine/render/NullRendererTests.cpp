// The null renderer draws nothing but counts what the GPU renderer would draw.
#include "RenderTestFixture.h"
#include "RenderTestScene.h"

#include "engine/core/PlayerLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsBuffer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test {
namespace {

using namespace engine;

// Sets up one camera at z = -10 looking along +z, plus a mesh and a material shared by the draws.
// Tests submit draws or create objects, run a frame and then compare the counters. Anything around
// the origin is in view, while bounds at z = -30 lie behind the camera.
class NullRendererTest : public RenderTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so that the objects and the shader lookup below run after
        // its preparation.
        RenderTest::SetUp();
        GameObject& view = Object("Camera");
        view.GetTransform().SetPosition(Vector3{0.0f, 0.0f, -10.0f});
        camera = &view.AddComponent<Camera>();
        material = std::make_shared<Material>(Shader::Find("Velmora/Unlit/Color"));
    }

    // Returns a reference to the renderer's statistics, so check the values before running another
    // frame, which may replace them.
    static const RenderStats& RunFrame() {
        PlayerLoop::RunFrame(1.0 / 60.0);
        return RenderSystem::LastFrameStats();
    }

    // Cubes made here share one mesh and one material, so their draws can be merged into one call.
    GameObject& Cube(const Vector3& position) {
        GameObject& cube = Object("Cube");
        cube.GetTransform().SetPosition(position);
        cube.AddComponent<MeshFilter>(mesh);
        cube.AddComponent<MeshRenderer>(material);
        return cube;
    }

    Camera* camera = nullptr;
    std::shared_ptr<Mesh> mesh = Primitives::SharedMesh(PrimitiveType::Cube);
    std::shared_ptr<Material> material;
};

TEST_F(NullRendererTest, AHundredThousandInstancesInCallsOf1023AreNinetyEightDrawCalls) {
    const std::vector<Matrix4x4> matrices(1023, Mat4::Identity);
    RenderParams params;
    params.material = material;
    // 97 full calls cover 99,231 instances, and the last call draws the remaining 769, which makes
    // 98. The same matrices are passed each time, as only the counts matter.
    int left = 100'000;
    while (left > 0) {
        const int count = std::min(left, 1023);
        Graphics::RenderMeshInstanced(params, mesh, 0, std::span<const Matrix4x4>(matrices).first(count));
        left -= count;
    }
    const RenderStats& stats = RunFrame();
    EXPECT_EQ(stats.drawCalls, 98);
    EXPECT_EQ(stats.instances, 100'000);
    EXPECT_EQ(stats.submittedInstances, 100'000);
}

TEST_F(NullRendererTest, TrianglesAreTheSubMeshsTrianglesTimesTheInstancesDrawn) {
    const long long cube = mesh->GetSubMesh(0).indexCount / 3;
    const std::vector<Matrix4x4> matrices(7, Mat4::Identity);
    RenderParams params;
    params.material = material;
    // No bounds are set for this draw, and it is drawn. The next one reuses the parameters with
    // bounds behind the camera and adds nothing to the triangle count.
    Graphics::RenderMeshInstanced(params, mesh, 0, matrices);
    // Culled draws draw no triangles.
    params.worldBounds = Bounds{Vector3{0.0f, 0.0f, -30.0f}, Vector3{1.0f}};
    Graphics::RenderMeshInstanced(params, mesh, 0, matrices);
    Cube(Vec3::Zero);
    const RenderStats& stats = RunFrame();
    EXPECT_EQ(cube, 12);
    // Seven instances and the single cube make 8 * 12 = 96 triangles. There is no light in the
    // scene, so nothing is added for shadows.
    EXPECT_EQ(stats.triangles, 8 * cube);
    EXPECT_EQ(stats.shadowTriangles, 0);
}

TEST_F(NullRendererTest, AMeshCountsAsUploadedOnItsFirstDrawAfterEachChange) {
    // Works on a private copy, because the test changes the mesh and the shared quad is used
    // elsewhere. The copy has its own id, so it has not been uploaded before.
    auto quad = std::make_shared<Mesh>(*Primitives::SharedMesh(PrimitiveType::Quad));
    // The expected size is 36 bytes per vertex and 4 per index; for example, 4 vertices and 6
    // indices come to 144 + 24 = 168 bytes.
    const std::size_t bytes = static_cast<std::size_t>(quad->VertexCount()) * 36 + quad->Indices().size() * 4;
    Graphics::DrawMesh(quad, Mat4::Identity, material, 0);
    EXPECT_EQ(RunFrame().uploadedMeshBytes, bytes);
    Graphics::DrawMesh(quad, Mat4::Identity, material, 0);
    EXPECT_EQ(RunFrame().uploadedMeshBytes, 0u);
    // Recalculating counts as a change even if the normals come out the same, and the whole mesh
    // is uploaded again, not just the normals.
    quad->RecalculateNormals();
    Graphics::DrawMesh(quad, Mat4::Identity, material, 0);
    EXPECT_EQ(RunFrame().uploadedMeshBytes, bytes);
}

TEST_F(NullRendererTest, InstancedDrawsWhoseBoundsLieOutsideTheViewAreCulled) {
    const std::vector<Matrix4x4> matrices(10, Mat4::Identity);
    RenderParams params;
    params.material = material;
    params.worldBounds = Bounds{Vector3{0.0f, 0.0f, 5.0f}, Vector3{1.0f}};
    Graphics::RenderMeshInstanced(params, mesh, 0, matrices);
    // The matrices are the same in both draws, so the bounds given by the caller decide the
    // culling, not the instance positions.
    params.worldBounds = Bounds{Vector3{0.0f, 0.0f, -30.0f}, Vector3{1.0f}};
    Graphics::RenderMeshInstanced(params, mesh, 0, matrices);
    const RenderStats& stats = RunFrame();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.instances, 10);
    // Submitted draws are counted before culling, so the culled one is included here but not in
    // drawCalls.
    EXPECT_EQ(stats.submittedDraws, 2);
}

TEST_F(NullRendererTest, InstancesReadFromAKeptBufferAreDrawnWithoutBeingUploadedAgain) {
    auto matrices = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 16, 64);
    const std::vector<Matrix4x4> written(16, Mat4::Identity);
    matrices->SetData(std::span<const Matrix4x4>(written));
    // The write itself is counted, 1024 bytes, although nothing has been drawn from the buffer
    // yet.
    EXPECT_EQ(RunFrame().uploadedBytes, 16u * 64u);

    RenderParams params;
    params.material = material;
    // Starts at matrix 4 and runs exactly to the end, 4 + 12 = 16. The start has to be a multiple
    // of four.
    Graphics::RenderMeshInstanced(params, mesh, 0, matrices, 4, 12);
    Graphics::RenderMeshInstanced(params, mesh, 0, matrices, 0, 3);
    // The caller may let go of its buffer before the frame is drawn.
    matrices.reset();
    const RenderStats& stats = RunFrame();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.instances, 15);
    // The matrices went up in the earlier frame, so drawing 12 + 3 of them costs no further
    // upload.
    EXPECT_EQ(stats.uploadedBytes, 0u);
}

TEST_F(NullRendererTest, CopiedInstancesCountAsUploadedEveryFrame) {
    const std::vector<Matrix4x4> matrices(10, Mat4::Identity);
    RenderParams params;
    params.material = material;
    Graphics::RenderMeshInstanced(params, mesh, 0, matrices);
    // Matrices passed as a span are copied for the frame, at 64 bytes each.
    EXPECT_EQ(RunFrame().uploadedBytes, 10u * 64u);
}

// One refused draw from a buffer of 16 elements. Each case breaks a single rule, so a failure
// points at the check that is gone.
struct BufferDrawCase {
    const char* name;
    GraphicsBufferTarget target;
    int stride;
    int start;
    int count;
};
// Googletest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const BufferDrawCase& c, std::ostream* out) {
    *out << c.name;
}

class InstancedBufferDraws : public NullRendererTest, public ::testing::WithParamInterface<BufferDrawCase> {};

TEST_P(InstancedBufferDraws, AreRefusedOutsideAStructuredMatrixBufferOrOffTheAlignment) {
    const BufferDrawCase& c = GetParam();
    // The target and stride come from the case. The accepted form is a structured buffer with a
    // stride of 64, one matrix per element.
    auto buffer = std::make_shared<GraphicsBuffer>(c.target, 16, c.stride);
    RenderParams params;
    params.material = material;
    EXPECT_THROW(Graphics::RenderMeshInstanced(params, mesh, 0, buffer, c.start, c.count), std::invalid_argument);
}

// Start 2 is not a multiple of four, and 12 + 5 = 17 runs past the 16 elements. The case names
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstancedBufferDraws,
    ::testing::Values(BufferDrawCase{"RawBuffer", GraphicsBufferTarget::Raw, 64, 0, 4},
                      BufferDrawCase{"StrideOfAVector", GraphicsBufferTarget::Structured, 16, 0, 4},
                      BufferDrawCase{"StartOffTheAlignment", GraphicsBufferTarget::Structured, 64, 2, 4},
                      BufferDrawCase{"NegativeStart", GraphicsBufferTarget::Structured, 64, -4, 4},
                      BufferDrawCase{"PastTheEnd", GraphicsBufferTarget::Structured, 64, 12, 5},
                      BufferDrawCase{"NegativeCount", GraphicsBufferTarget::Structured, 64, 0, -1}),
    [](const ::testing::TestParamInfo<BufferDrawCase>& info) { return std::string(info.param.name); });

TEST_F(NullRendererTest, PartsOfAnInstanceBlockDrawAndCountAsUploadedLikeCopiedInstances) {
    const InstanceMatrices block = Graphics::AllocateInstances(12);
    // The block is const, but that covers just the handle: the matrices it gives access to can be
    // written.
    std::fill(block.Matrices().begin(), block.Matrices().end(), Mat4::Identity);
    RenderParams params;
    params.material = material;
    Graphics::RenderMeshInstanced(params, mesh, 0, block, 0, 3);
    // Starts at 8, leaving matrices 3 to 7 undrawn. They are not counted as uploaded either: 3 + 4
    // instances give 7 * 64 = 448 bytes.
    Graphics::RenderMeshInstanced(params, mesh, 0, block, 8, 4);
    const RenderStats& stats = RunFrame();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.instances, 7);
    EXPECT_EQ(stats.uploadedBytes, 7u * 64u);
}

TEST_F(NullRendererTest, DrawsFromAnInstanceBlockAreRefusedOffTheAlignmentOrOutsideTheBlock) {
    const InstanceMatrices block = Graphics::AllocateInstances(8);
    RenderParams params;
    params.material = material;
    // In turn: a start that is not a multiple of four, a negative start, a range ending at 9 in a
    // block of 8, and a negative count. The start of -4 is a multiple of four, so it tests the
    // sign on its own.
    const std::vector<std::pair<int, int>> refused{{2, 4}, {-4, 4}, {4, 5}, {0, -1}};
    for (const auto& [first, count] : refused) {
        EXPECT_THROW(Graphics::RenderMeshInstanced(params, mesh, 0, block, first, count), std::invalid_argument)
            << "first " << first << ", count " << count;
    }
}

TEST_F(NullRendererTest, AMeshRendererFollowsItsObjectsMeshFilterAsItComesAndGoes) {
    GameObject& cube = Object("Cube");
    // The renderer is added before any filter exists. Having no mesh is a valid state in which it
    // draws nothing.
    cube.AddComponent<MeshRenderer>(material);
    EXPECT_EQ(RunFrame().drawCalls, 0);
    MeshFilter& filter = cube.AddComponent<MeshFilter>(mesh);
    EXPECT_EQ(RunFrame().drawCalls, 1);
    // Destroyed at once, so the very next frame must already do without the mesh.
    Object::DestroyImmediate(filter);
    EXPECT_EQ(RunFrame().drawCalls, 0);
    cube.AddComponent<MeshFilter>(mesh);
    EXPECT_EQ(RunFrame().drawCalls, 1);
}

TEST_F(NullRendererTest, AnInstancedDrawNeedsItsMatrixBuffer) {
    RenderParams params;
    params.material = material;
    // The typed empty pointer selects the overload that takes a buffer. The missing buffer is
    // refused at the call, not later when the frame is drawn.
    EXPECT_THROW(Graphics::RenderMeshInstanced(params, mesh, 0, std::shared_ptr<GraphicsBuffer>{}, 0, 1),
                 std::invalid_argument);
}

TEST_F(NullRendererTest, MeshRenderersOfOneMeshAndMaterialDrawAsOneInstancedCall) {
    for (int i = 0; i < 10; ++i) {
        // Places the cubes in a row from x = -5 to 4, all within the view, so that none is culled
        // from the count.
        Cube(Vector3{static_cast<float>(i) - 5.0f, 0.0f, 0.0f});
    }
    const RenderStats& merged = RunFrame();
    EXPECT_EQ(merged.drawCalls, 1);
    EXPECT_EQ(merged.instances, 10);

    MaterialPropertyBlock tint;
    tint.SetColor("_BaseColor", Color::Red);
    // The eleventh cube has the same mesh and material; its property block alone keeps it out of
    // the merged call, giving calls of 10 and 1.
    Cube(Vector3{0.0f, 2.0f, 0.0f}).GetComponent<MeshRenderer>()->SetPropertyBlock(tint);
    const RenderStats& split = RunFrame();
    EXPECT_EQ(split.drawCalls, 2);
    EXPECT_EQ(split.instances, 11);
}

TEST_F(NullRendererTest, CamerasDrawOnlyLayersInTheirCullingMask) {
    Cube(Vec3::Zero).SetLayer(3);
    // All layers except 3, so the cube is hidden; the second mask has just layer 3 set and shows
    // it again.
    camera->SetCullingMask(~(1 << 3));
    EXPECT_EQ(RunFrame().drawCalls, 0);
    camera->SetCullingMask(1 << 3);
    EXPECT_EQ(RunFrame().drawCalls, 1);
}

TEST_F(NullRendererTest, ADrawForOneCameraIsNotDrawnByAnother) {
    GameObject& second = Object("Second camera");
    // The second camera stands in the same place and would see the cube too, so the single draw
    // call is due to the camera argument and not to culling.
    second.GetTransform().SetPosition(Vector3{0.0f, 0.0f, -10.0f});
    second.AddComponent<Camera>();
    Graphics::DrawMesh(mesh, Mat4::Identity, material, 0, camera);
    const RenderStats& stats = RunFrame();
    EXPECT_EQ(stats.cameras, 2);
    EXPECT_EQ(stats.drawCalls, 1);
}

TEST_F(NullRendererTest, ADisabledCameraDrawsOnlyWhenAskedTo) {
    Cube(Vec3::Zero);
    camera->SetEnabled(false);
    EXPECT_EQ(RunFrame().drawCalls, 0);
    // Draws outside a frame, so the result is read from the running statistics instead of those of
    // the last completed frame.
    camera->Render();
    EXPECT_EQ(RenderSystem::FrameStats().drawCalls, 1);
}

TEST_F(NullRendererTest, WithoutTheRendererRunningDrawsAreCountedAndDropped) {
    RenderSystem::Shutdown();
    Graphics::DrawMesh(mesh, Mat4::Identity, material, 0);
    // The submission is still counted, but the draw is not kept: after the restart the next frame
    // has nothing to draw.
    EXPECT_EQ(RenderSystem::FrameStats().submittedDraws, 1);
    RenderSystem::StartHeadless();
    EXPECT_EQ(RunFrame().drawCalls, 0);
}

TEST_F(NullRendererTest, ShadowCastersAreDrawnIntoTheShadowMapOfTheMainLight) {
    // Keeps the cube out of the camera pass, so the camera's own counters must stay at zero while
    // the shadow counters rise.
    Cube(Vec3::Zero).GetComponent<MeshRenderer>()->SetShadowCasting(ShadowCastingMode::ShadowsOnly);
    GameObject& sun = Object("Sun");
    sun.GetTransform().SetEulerAngles(Vector3{50.0f, 0.0f, 0.0f});
    Light& light = sun.AddComponent<Light>();
    light.SetType(LightType::Directional);
    light.SetShadows(LightShadows::Hard);
    const RenderStats& stats = RunFrame();
    // A lower bound, so the test does not depend on how many times the caster is drawn into the
    // shadow map.
    EXPECT_GE(stats.shadowDrawCalls, 1);
    EXPECT_GE(stats.shadowTriangles, mesh->GetSubMesh(0).indexCount / 3);
    EXPECT_EQ(stats.drawCalls, 0) << "a shadows-only renderer is not drawn in the camera pass";
    EXPECT_EQ(stats.triangles, 0);
}

TEST_F(NullRendererTest, ATargetReadsBackTheColourItWasClearedTo) {
    auto target = std::make_shared<RenderTexture>(8, 8, 24);
    camera->SetTargetTexture(target);
    camera->SetBackgroundColor(Color{1.0f, 0.0f, 1.0f, 1.0f});
    // The scene has no objects, so the clear colour is the only thing that can reach the target.
    RunFrame();
    const std::optional<Color32> pixel = target->ReadPixel(3, 3);
    ASSERT_TRUE(pixel.has_value());
    EXPECT_EQ(*pixel, (Color32{255, 0, 255, 255}));
    std::vector<Color32> outside;
    // A block of 8 x 8 starting at (4, 4) would reach 12 in a target of 8, and the read reports
    // failure by its return value instead of throwing.
    EXPECT_FALSE(target->ReadPixels(outside, 4, 4, 8, 8));
}

TEST_F(NullRendererTest, TheSandboxSceneCountsEveryFeature) {
    // Removes the fixture's camera, so that the one camera counted below belongs to the loaded
    // scene.
    engine::Object::DestroyImmediate(camera->GetGameObject());
    // The scene is built by a callback registered under a path, so it must be registered before it
    // is loaded by that path.
    SceneManager::RegisterScene("Tests/RenderScene", [](Scene& scene) { RenderTestScene::Build(scene); });
    ASSERT_TRUE(SceneManager::LoadScene("Tests/RenderScene"));
    const RenderStats& stats = RunFrame();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.computeDispatches, 1);
    EXPECT_EQ(stats.indirectDrawCalls, 1);
    EXPECT_EQ(stats.submittedInstances, RenderTestScene::CoinCount);
    // Only a lower bound, since instances from the scene's other renderers can add to the coins.
    EXPECT_GE(stats.instances, RenderTestScene::CoinCount);
    EXPECT_GE(stats.shadowDrawCalls, 1);
}

} // namespace
} // namespace velmora::test
