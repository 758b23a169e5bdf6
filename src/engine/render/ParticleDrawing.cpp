// How a particle system draws for one camera: quads built facing the camera, or instanced meshes.
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct QuadAxes {
    Vector3 right;
    Vector3 up;
};

// What both drawing paths need of a particle for this camera: the world position, the size after
// the lifetime curve and the screen limits, and the final colour.
struct ParticleLook {
    Vector3 position;
    float size;
    Color color;
};

// Turns a pair of axes within their own plane, so perpendicular unit axes stay perpendicular and
// unit length. At 90 degrees c is 0 and s is 1, which makes the new right the old up and the new
// up the old right negated.
QuadAxes Rotated(const Vector3& right, const Vector3& up, float degrees) {
    const float angle = degrees * Mathf::Deg2Rad;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {right * c + up * s, up * c - right * s};
}

} // namespace

Bounds ParticleSystem::WorldBounds() const {
    if (_particles.empty()) {
        return Bounds{GetTransform().Position(), Vec3::Zero};
    }
    // Starts from a real particle position, because a default box would pull the world origin into
    // the bounds.
    Bounds bounds{ToWorld(_particles.front().position), Vec3::Zero};
    float largest = 0.0f;
    for (const Particle& particle : _particles) {
        bounds.Encapsulate(ToWorld(particle.position));
        const Vector3& axes = particle.startSizeAxes;
        largest = std::max(largest, particle.startSize * std::max({axes.x, axes.y, axes.z}));
    }
    const float stretch = _renderer.renderMode == ParticleSystemRenderMode::Stretch ? _renderer.lengthScale : 1.0f;
    // Pads the box of particle centres by the largest start size. The inner max keeps a length
    // scale below 1 from shrinking the padding. With a largest size of 1 and a length scale of 2
    // in Stretch mode, Expand gets 4.
    bounds.Expand(largest * std::max(stretch, 1.0f) * 2.0f);
    return bounds;
}

void ParticleSystem::CollectDraws(DrawList& list) {
    const std::shared_ptr<Material> material = SharedMaterial();
    if (!material || _particles.empty()) {
        return;
    }
    const Camera& camera = list.GetCamera();
    const Transform& view = camera.GetTransform();
    const Vector3 eye = view.Position();
    const Vector3 forward = view.Forward();
    // Height of the view one metre in front of the eye; multiplied by depth it gives the visible
    // height there. A 60 degree field of view gives about 1.15, so 11.5 metres at depth 10, and a
    // maxParticleSize of 0.5 then limits a particle to about 5.8 metres.
    const float screenHeightPerMetre = 2.0f * std::tan(camera.FieldOfView() * 0.5f * Mathf::Deg2Rad);

    const auto look = [&](const Particle& particle) {
        // Runs from 0 at birth towards 1 at death: 4 seconds left of 5 gives 0.2. MakeParticle
        // keeps startLifetime above zero, so this division is finite for emitted particles.
        const float life = 1.0f - particle.remainingLifetime / particle.startLifetime;
        ParticleLook result;
        result.position = ToWorld(particle.position);
        result.size = particle.startSize * (_sizeOverLifetime.enabled ? _sizeOverLifetime.size.Evaluate(life) : 1.0f);
        result.color = particle.startColor.ToColor();
        if (_colorOverLifetime.enabled) {
            result.color = result.color * _colorOverLifetime.color.Evaluate(life);
        }
        const float depth = glm::dot(result.position - eye, forward);
        // At or behind the eye plane there is no positive visible height to measure against, so
        // the size stays unlimited there.
        if (depth > 0.0f) {
            const float visibleHeight = screenHeightPerMetre * depth;
            // std::clamp requires its lower bound not to exceed the upper, so the upper one is
            // raised to minParticleSize when the settings cross; the minimum then wins.
            result.size = std::clamp(result.size, _renderer.minParticleSize * visibleHeight,
                                     std::max(_renderer.maxParticleSize, _renderer.minParticleSize) * visibleHeight);
        }
        return result;
    };

    // Mesh mode with no mesh set falls through to the quads below and is drawn as a billboard.
    if (_renderer.renderMode == ParticleSystemRenderMode::Mesh && _renderer.mesh) {
        InstanceBlock block = ActiveDevice().AllocateInstances(ParticleCount(), true);
        for (std::size_t i = 0; i < _particles.size(); ++i) {
            const ParticleLook particle = look(_particles[i]);
            const Particle& source = _particles[i];
            // The axes are ratios of startSize, so multiplying them by the adjusted size keeps the
            // proportions while the lifetime curve and screen limits scale the whole mesh.
            block.matrices[i] =
                Mat4::TRS(particle.position, Quat::Euler(source.rotation3D), source.startSizeAxes * particle.size);
            block.colors[i] = particle.color.ToVector4();
        }
        DrawItem item;
        item.mesh = _renderer.mesh.get();
        item.material = material.get();
        item.properties = PropertiesFor(0);
        item.matrices = block.matrixSpan;
        item.colors = block.colorSpan;
        item.shadowCasting = ShadowCasting();
        item.receiveShadows = ReceiveShadows();
        item.worldBounds = WorldBounds();
        list.Add(item);
        return;
    }

    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    vertices.reserve(_particles.size() * 4);
    for (const Particle& source : _particles) {
        const ParticleLook particle = look(source);
        const float half = particle.size * 0.5f;
        Vector3 toCamera = Vec3::Normalize(eye - particle.position);
        // A particle exactly at the eye has no direction towards it; facing back along the view
        // keeps the cross products and winding test below usable.
        if (toCamera == Vec3::Zero) {
            toCamera = -forward;
        }
        Vector3 corners[4];
        if (_renderer.renderMode == ParticleSystemRenderMode::Stretch) {
            const Vector3 velocity = _main.simulationSpace == ParticleSystemSimulationSpace::World
                                         ? source.velocity
                                         : GetTransform().TransformDirection(source.velocity);
            // A particle at rest has no direction of travel and is stretched along the camera's up
            // axis instead.
            Vector3 along = Vec3::Normalize(velocity);
            if (along == Vec3::Zero) {
                along = view.Up();
            }
            // Perpendicular to both the motion and the line to the eye, which turns the streak's
            // broad side to the camera. Motion straight along that line leaves a zero cross
            // product, hence the fallback.
            Vector3 across = Vec3::Normalize(glm::cross(along, toCamera));
            if (across == Vec3::Zero) {
                across = view.Right();
            }
            const float length =
                particle.size * _renderer.lengthScale + Vec3::Magnitude(velocity) * _renderer.velocityScale;
            // The particle's position is the leading edge and the quad trails behind it. Size 0.5
            // with length scale 2, plus speed 10 with velocity scale 0.1, gives a length of 2.
            const Vector3 tail = particle.position - along * length;
            corners[0] = tail - across * half;
            corners[1] = particle.position - across * half;
            corners[2] = particle.position + across * half;
            corners[3] = tail + across * half;
        } else {
            QuadAxes axes;
            if (_renderer.renderMode == ParticleSystemRenderMode::HorizontalBillboard) {
                axes = Rotated(Vec3::Right, Vec3::Forward, source.rotation3D.z);
            } else if (_renderer.renderMode == ParticleSystemRenderMode::VerticalBillboard) {
                // Flattening the direction to the eye keeps the quad upright while it turns about
                // the vertical. With the camera directly above or below nothing is left to cross,
                // so the camera's right is used.
                const Vector3 right = Vec3::Normalize(glm::cross(Vec3::Up, Vector3{toCamera.x, 0.0f, toCamera.z}));
                axes = Rotated(right != Vec3::Zero ? right : view.Right(), Vec3::Up, source.rotation3D.z);
            } else if (_renderer.alignment == ParticleSystemRenderSpace::World) {
                const Quaternion rotation = Quat::Euler(source.rotation3D);
                axes = {rotation * Vec3::Right, rotation * Vec3::Up};
            } else {
                // Uses the camera's axes for each particle, so these quads are parallel to the
                // image plane rather than turned towards the eye.
                axes = Rotated(view.Right(), view.Up(), source.rotation3D.z);
            }
            corners[0] = particle.position - axes.right * half - axes.up * half;
            corners[1] = particle.position - axes.right * half + axes.up * half;
            corners[2] = particle.position + axes.right * half + axes.up * half;
            corners[3] = particle.position + axes.right * half - axes.up * half;
        }
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const Vector2 cornerUvs[4]{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        for (int c = 0; c < 4; ++c) {
            vertices.push_back(corners[c]);
            uvs.push_back(cornerUvs[c]);
            colors.push_back(particle.color);
        }
        // Clockwise as seen from the camera, so the quad's front faces it.
        const Vector3 face = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        const bool clockwise = glm::dot(face, toCamera) >= 0.0f;
        // Swapping corners 1 and 3 reverses both triangles: 0-1-2 and 0-2-3 become 0-3-2 and
        // 0-2-1. Flat and world-aligned quads need this because the camera can be on either side
        // of them.
        const std::uint32_t b = clockwise ? 1 : 3;
        const std::uint32_t d = clockwise ? 3 : 1;
        indices.insert(indices.end(), {first, first + b, first + 2, first, first + 2, first + d});
    }
    _mesh.Clear();
    _mesh.MarkDynamic();
    _mesh.SetVertices(std::move(vertices));
    _mesh.SetUVs(std::move(uvs));
    _mesh.SetColors(std::move(colors));
    _mesh.SetTriangles(indices);
    // The corners were built in world space, so the mesh is drawn with an identity matrix; the
    // system's own transform would move them twice.
    list.AddMesh(_mesh, 0, *material, Matrix4x4{1.0f}, PropertiesFor(0), ShadowCasting(), ReceiveShadows());
}

} // namespace engine
