#pragma once

#include "engine/core/Weak.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystemModules.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class ParticleSystem;
class Renderer;
} // namespace engine

namespace velmora {

/// The singularity tool's miniature black hole inside its authored model: a lightless core sphere, a tilted
/// accretion-disk quad whose shader flows with "_FlowTime" and "_Drive", and 880 glowing billboards laid out in code
/// every step (a photon ring of 160, a sheared disk of 96 trails of 5, and 48 infalling streaks of 5). The particles
/// are never simulated: each step rewrites them in one array allocated once and leaves the system paused. While it
/// lives, the anchor's own renderers are forced off. A plain object owned by the model's animation; distances in
/// metres in the anchor's space, times in seconds. Main thread only.
class SingularityVfx {
public:
    /// Particles the array holds; a step writes 880 of them.
    static constexpr int Capacity = 1024;
    /// The disk's tilt, Euler(64, 0, -18) degrees.
    static const engine::Quaternion DiskTilt;

    /// Builds the effect under `anchor`, hides the anchor's renderers and runs one step of 0.001 s at rest.
    explicit SingularityVfx(engine::GameObject& anchor);
    /// Disposes of the effect when that has not happened yet.
    ~SingularityVfx();
    SingularityVfx(const SingularityVfx&) = delete;
    SingularityVfx& operator=(const SingularityVfx&) = delete;

    /// Advances the flow by `dt` seconds and rewrites every particle for the tool's operating level `drive` and its
    /// use kick `pulse` (both 0..1); nothing when dt <= 0 or the effect is gone.
    void Step(float dt, float drive, float pulse);
    /// Shows the anchor's renderers again and destroys the effect's nodes (at the end of the frame) and its three
    /// materials. A second call does nothing.
    void Dispose();

    /// The effect's node "Singularity • event horizon" under the anchor, or null once disposed.
    engine::GameObject* Root() const { return _root.Get(); }
    /// The flow time the disk's shader reads, seconds of flow.
    float FlowTime() const { return _time; }
    /// Particles written by the last step.
    int Count() const { return _count; }

private:
    /// The ring's fixed angle of each particle: cosine and sine of theta and of 7 theta.
    struct RingAngle {
        float cos = 1.0f;
        float sin = 0.0f;
        float cos7 = 1.0f;
        float sin7 = 0.0f;
    };

    /// Writes the next particle with `color` and the given alpha (0..1).
    void Add(const engine::Vector3& position, float size, engine::Color32 color, float alpha);
    static float Fraction(float value);

    engine::Weak<engine::GameObject> _root;
    engine::Weak<engine::ParticleSystem> _system;
    engine::Weak<engine::GameObject> _core;
    engine::Weak<engine::GameObject> _disk;
    std::shared_ptr<engine::Material> _plasma;
    std::shared_ptr<engine::Material> _dark;
    std::shared_ptr<engine::Material> _diskMaterial;
    std::vector<engine::Particle> _particles;
    std::array<RingAngle, 160> _ring{};
    std::vector<engine::Weak<engine::Renderer>> _oldCore;
    float _time = 0.0f;
    int _count = 0;
    /// The root's mean world scale in the current step, applied to the particles' sizes.
    float _sizeScale = 1.0f;
};

} // namespace velmora
