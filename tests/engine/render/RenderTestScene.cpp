/*
 * Builds one scene that uses many drawing paths at once: lit meshes with a shadow, instanced
 * coins, compute-placed markers drawn indirectly, particles, a line and a trail. Build creates the
 * objects at positions taken from the scene's constants, so a test can look up the same points in
 * a screenshot. The coins and markers are submitted again in every LateUpdate, and the comet moves
 * in Update during the first frames. The particle burst waits for the caller to play it, and the
 * trail needs those first frames to gain its length.
 */
#include "engine/render/RenderTestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsBuffer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

#include <cmath>
#include <vector>

namespace velmora::test {
namespace {

using namespace engine;

// Runs 64 invocations per group. Kept candidates are packed without gaps, in an order that can
// vary, because atomicAdd hands out the slots. Candidates fill rows of 16 at 0.25 spacing: number
// 18 lands at offset (0.5, 0, 0.25). The fourth component, 0.2, is the size the vertex shader
// scales the mesh by.
constexpr const char* MarkerKernel = R"(
#pragma kernel PlaceMarkers 64
layout(std430) buffer _Markers { vec4 markers[]; };
layout(std430) buffer _MarkersCounter { uint count; };
uniform int _Candidates;
uniform vec4 _Origin;

// Keeps the even candidates, so how many are drawn is decided on the GPU.
void PlaceMarkers() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= uint(_Candidates) || (i & 1u) == 1u) {
        return;
    }
    uint slot = atomicAdd(count, 1u);
    markers[slot] = vec4(_Origin.xyz + vec3(float(i % 16u), 0.0, float(i / 16u)) * 0.25, 0.2);
}
)";

// Takes each marker by its instance index from the buffer the kernel filled. Positions there are
// already in world space, so no object transform is applied.
constexpr const char* MarkerShader = R"(
#pragma property _BaseColor Color 1 1 1 1
#pragma vertex
layout(std430) readonly buffer _Markers { vec4 markers[]; };
void main() {
    vec4 marker = markers[gl_InstanceID];
    gl_Position = _WorldToClip * vec4(marker.xyz + _VertexPosition * marker.w, 1.0);
}
#pragma fragment
uniform vec4 _BaseColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = _BaseColor; }
)";

// Makes a new material on every call, so a caller can set further values on its own without
// changing another object that uses the same shader.
std::shared_ptr<Material> MakeMaterial(const char* shader, const Color& color) {
    auto material = std::make_shared<Material>(Shader::Find(shader));
    material->SetMainColor(color);
    return material;
}

// An eight-sided coin of diameter 1 and thickness 0.08 (its faces perpendicular to y), cheap enough to draw a
// hundred thousand times with the software renderer.
std::shared_ptr<Mesh> CoinMesh() {
    constexpr int Sides = 8;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> indices;
    // The top face must come first: the side loop below counts on it filling vertices 0 to 8 and
    // the bottom face 9 to 17.
    for (float y : {0.04f, -0.04f}) {
        const auto center = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(Vector3{0.0f, y, 0.0f});
        normals.push_back(Vector3{0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f});
        for (int side = 0; side < Sides; ++side) {
            const float angle = 6.2831853f * static_cast<float>(side) / Sides;
            vertices.push_back(Vector3{0.5f * std::cos(angle), y, 0.5f * std::sin(angle)});
            // Rim vertices share their face's normal, which shades the faces flat. The side
            // triangles reuse these vertices, so they carry the same up and down normals.
            normals.push_back(normals.back());
        }
        for (std::uint32_t side = 0; side < Sides; ++side) {
            const std::uint32_t a = center + 1 + side;
            // The modulo closes the ring: after side 7 it comes back to the first rim vertex.
            const std::uint32_t b = center + 1 + (side + 1) % Sides;
            // Clockwise as seen from the face's side.
            indices.insert(indices.end(), y > 0.0f ? std::initializer_list<std::uint32_t>{center, b, a}
                                                   : std::initializer_list<std::uint32_t>{center, a, b});
        }
    }
    for (std::uint32_t side = 0; side < Sides; ++side) {
        const std::uint32_t top = 1 + side;
        const std::uint32_t nextTop = 1 + (side + 1) % Sides;
        // Each face holds a centre and 8 rim vertices, so a bottom vertex lies 9 after the top
        // one: 1 pairs with 10. For side 7 the quad uses 8, 1, 10 and 17.
        const std::uint32_t bottom = top + Sides + 1;
        const std::uint32_t nextBottom = nextTop + Sides + 1;
        indices.insert(indices.end(), {top, nextTop, nextBottom, top, nextBottom, bottom});
    }
    auto mesh = std::make_shared<Mesh>("Test coin");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(indices);
    return mesh;
}

// Submits the coin carpet every frame in calls of 1,023 instances, as the coin pile does.
class CoinCarpet : public Component {
public:
    CoinCarpet() {
        _mesh = CoinMesh();
        _material = MakeMaterial("Velmora/Lit", Color{1.0f, 0.78f, 0.2f, 1.0f});
        _material->SetFloat("_Metallic", 0.2f);
        _material->SetEnableInstancing(true);
        constexpr int Columns = 250;
        // Whole rows only: the coin count has to be a multiple of 250, or the remainder would be
        // left out and the instance total would fall short.
        constexpr int Rows = RenderTestScene::CoinCount / Columns;
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                const Vector3 position{1.0f + column * 0.024f, 0.01f, -4.0f + row * 0.015f};
                // Coins 0.03 across at steps of 0.024 and 0.015 overlap, so the carpet covers the
                // floor. The columns run from x = 1 to about 6.98.
                _matrices.push_back(Mat4::TRS(position, Quat::Identity, Vector3{0.03f}));
            }
        }
    }

    // Submissions are made anew every frame, while the matrices are built once in the constructor.
    void LateUpdate() override {
        RenderParams params;
        params.material = _material;
        params.shadowCastingMode = ShadowCastingMode::Off;
        for (std::size_t start = 0; start < _matrices.size(); start += RenderTestScene::CoinsPerCall) {
            // The last call takes what is left: 2,500 coins at 1,023 per call would go out as
            // 1,023, 1,023 and 454.
            const std::size_t count = std::min<std::size_t>(RenderTestScene::CoinsPerCall, _matrices.size() - start);
            Bounds bounds{_matrices[start][3], Vec3::Zero};
            bounds.Encapsulate(Vector3{_matrices[start + count - 1][3]});
            bounds.Expand(0.1f);
            params.worldBounds = bounds;
            Graphics::RenderMeshInstanced(params, _mesh, 0,
                                          std::span<const Matrix4x4>(_matrices).subspan(start, count));
        }
    }

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    std::vector<Matrix4x4> _matrices;
};

// Places the markers with the compute kernel each frame and draws them with one indirect call.
class MarkerField : public Component {
public:
    MarkerField() {
        _compute = ComputeShader::FromSource("Test/PlaceMarkers", MarkerKernel);
        _kernel = _compute->FindKernel("PlaceMarkers");
        // Has room for every candidate although the kernel keeps only the even ones. An element is
        // 16 bytes, the size of the kernel's vec4.
        _markers = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured | GraphicsBufferTarget::Append,
                                                    RenderTestScene::MarkerCandidates, 16);
        _arguments = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::IndirectArguments, 1,
                                                      static_cast<int>(sizeof(IndirectDrawIndexedArgs)));
        _mesh = Primitives::SharedMesh(PrimitiveType::Cube);
        IndirectDrawIndexedArgs arguments;
        // Only the index count is set here; the instance count is written on the GPU in each
        // LateUpdate.
        arguments.indexCountPerInstance = static_cast<std::uint32_t>(_mesh->GetSubMesh(0).indexCount);
        _arguments->SetData(std::span<const IndirectDrawIndexedArgs>(&arguments, 1));
        _material = std::make_shared<Material>(Shader::FromSource("Test/Markers", MarkerShader));
        _material->SetMainColor(Color::Green);
        // The kernel and the material share this buffer: one writes the markers, the other reads
        // them when drawing.
        _material->SetBuffer("_Markers", _markers);
        _compute->SetBuffer(_kernel, "_Markers", _markers);
        _compute->SetInt("_Candidates", RenderTestScene::MarkerCandidates);
        _compute->SetVector("_Origin", Vector4{RenderTestScene::FirstMarker, 0.0f});
    }

    // The steps depend on their order: clear the counter, let the kernel count its markers, copy
    // that count into the draw arguments, then draw. Without the clear, slots would carry on from
    // the previous frame and run past the end of the buffer.
    void LateUpdate() override {
        _markers->SetCounterValue(0);
        // Rounds up to whole groups: 100 candidates would need 2 groups, or 128 invocations, and
        // the kernel turns away the 28 beyond the limit.
        _compute->Dispatch(_kernel, (RenderTestScene::MarkerCandidates + 63) / 64);
        // Byte 4 is the instance count, the second field of an indexed indirect draw after the
        // index count.
        GraphicsBuffer::CopyCount(*_markers, *_arguments, 4);
        RenderParams params;
        params.material = _material;
        params.shadowCastingMode = ShadowCastingMode::Off;
        Graphics::RenderMeshIndirect(params, _mesh, _arguments);
    }

private:
    std::shared_ptr<ComputeShader> _compute;
    int _kernel = -1;
    std::shared_ptr<GraphicsBuffer> _markers;
    std::shared_ptr<GraphicsBuffer> _arguments;
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
};

// Moves its object along x for the first frames, so its trail has a length.
class TrailMover : public Component {
public:
    void Update() override {
        if (Time::frameCount() <= 10) {
            // Sets the position from the frame count instead of adding to it: frame 1 gives x =
            // 3.3 and frame 10 gives 6, where the object then stays.
            GetTransform().SetPosition(Vector3{3.0f + 0.3f * static_cast<float>(Time::frameCount()), 4.5f, 0.0f});
        }
    }
};

} // namespace

// The returned camera and burst pointers refer to components the scene owns, so they are good only
// while that scene is loaded.
RenderTestScene RenderTestScene::Build(Scene& scene) {
    RenderTestScene built;
    // Gives shadowed surfaces some light, so the shadow on the floor is dark but not black.
    RenderSettings::SetAmbientLight(Color{0.25f, 0.25f, 0.25f, 1.0f});

    GameObject& view = scene.CreateGameObject("Main Camera");
    view.GetTransform().SetPosition(Vector3{0.0f, 7.0f, -11.0f});
    view.GetTransform().LookAt(Vector3{0.0f, 0.0f, 2.0f});
    built.camera = &view.AddComponent<Camera>();
    built.camera->SetIsMainCamera(true);
    // Dividing by 255 turns the byte constants into channel values, so the sky in the screenshot
    // can be compared with the same constants.
    built.camera->SetBackgroundColor(Color{SkyRed / 255.0f, SkyGreen / 255.0f, SkyBlue / 255.0f, 1.0f});
    built.camera->SetFarClipPlane(100.0f);

    GameObject& sun = scene.CreateGameObject("Sun");
    // At a pitch of 50 degrees the cube, 2 units high, casts a shadow about 2 / tan(50) = 1.7
    // units long.
    sun.GetTransform().SetEulerAngles(Vector3{50.0f, -90.0f, 0.0f});
    Light& light = sun.AddComponent<Light>();
    light.SetType(LightType::Directional);
    light.SetShadows(LightShadows::Soft);

    GameObject& floor = scene.CreateGameObject("Floor");
    floor.GetTransform().SetLocalScale(Vector3{3.0f});
    floor.AddComponent<MeshFilter>(Primitives::SharedMesh(PrimitiveType::Plane));
    floor.AddComponent<MeshRenderer>(MakeMaterial("Velmora/Lit", Color{0.7f, 0.7f, 0.7f, 1.0f}));

    GameObject& cube = scene.CreateGameObject("Cube");
    // Half of its height of 2 above the floor, so the cube stands on it and its shadow starts at
    // its base.
    cube.GetTransform().SetPosition(Vector3{-3.0f, 1.0f, 0.0f});
    cube.GetTransform().SetLocalScale(Vector3{2.0f});
    cube.AddComponent<MeshFilter>(Primitives::SharedMesh(PrimitiveType::Cube));
    cube.AddComponent<MeshRenderer>(MakeMaterial("Velmora/Lit", Color{0.9f, 0.1f, 0.1f, 1.0f}));

    scene.CreateGameObject("Coins").AddComponent<CoinCarpet>();
    scene.CreateGameObject("Markers").AddComponent<MarkerField>();

    GameObject& burst = scene.CreateGameObject("Burst");
    burst.GetTransform().SetPosition(Burst);
    built.burst = &burst.AddComponent<ParticleSystem>();
    ParticleMainModule& main = built.burst->Main();
    main.playOnAwake = false;
    // One burst, no looping and a long life keep the particle count fixed once the burst has
    // fired, so a test can compare it exactly.
    main.loop = false;
    main.startLifetime = 100.0f;
    main.startSpeed = 0.0f;
    main.startSize = 0.4f;
    main.startColor = Color::Magenta;
    main.simulationSpace = ParticleSystemSimulationSpace::World;
    built.burst->Shape().shapeType = ParticleSystemShapeType::Sphere;
    built.burst->Shape().radius = 0.3f;
    built.burst->Emission().rateOverTime = 0.0f;
    built.burst->Emission().bursts.push_back(ParticleBurst{0.0f, ParticleCount, 1, 0.01f});
    built.burst->SetSharedMaterial(MakeMaterial("Velmora/Unlit/Transparent", Color::White));
    built.burst->SetUseAutoRandomSeed(false);
    // A fixed seed places the particles the same way on every run, so the sampled colour does not
    // vary.
    built.burst->SetRandomSeed(7919);

    GameObject& line = scene.CreateGameObject("Line");
    LineRenderer& beam = line.AddComponent<LineRenderer>();
    // Equal lengths on both sides put the sampled point at the exact middle of the beam.
    const Vector3 ends[] = {LineMiddle - Vector3{3.0f, 0.0f, 0.0f}, LineMiddle + Vector3{3.0f, 0.0f, 0.0f}};
    beam.SetPositions(ends);
    beam.SetWidths(0.3f, 0.3f);
    beam.SetColors(Color::Cyan, Color::Cyan);
    beam.SetNumCapVertices(3);
    beam.SetSharedMaterial(MakeMaterial("Velmora/Unlit/Color", Color::White));

    GameObject& comet = scene.CreateGameObject("Comet");
    // Matches the height and starting x that TrailMover uses, and is set before the trail is
    // added, so the trail does not begin at the origin.
    comet.GetTransform().SetPosition(Vector3{3.0f, 4.5f, 0.0f});
    comet.AddComponent<TrailMover>();
    TrailRenderer& trail = comet.AddComponent<TrailRenderer>();
    // Far longer than the test runs, so no part of the trail expires before the screenshot.
    trail.SetTime(100.0f);
    // Smaller than the 0.3 the comet moves in a frame, so every moving frame is far enough to add
    // a point.
    trail.SetMinVertexDistance(0.05f);
    trail.SetWidths(0.4f, 0.4f);
    trail.SetColors(Color{1.0f, 1.0f, 0.0f, 1.0f}, Color{1.0f, 1.0f, 0.0f, 1.0f});
    std::shared_ptr<Material> trailMaterial = MakeMaterial("Velmora/Unlit/Color", Color::White);
    trailMaterial->SetFloat("_Cull", 0.0f);
    trail.SetSharedMaterial(trailMaterial);
    return built;
}

} // namespace velmora::test
