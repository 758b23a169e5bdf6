#pragma once

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/math/SeededRandom.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>

namespace engine {
struct Color;
class Material;
class ParticleSystem;
} // namespace engine

namespace velmora {

/// The techniques' and pickup effects' particles: five emitters fed one particle at a time (gold splinters and a
/// dust crown for excavations, ion trails and contact glows for lightning, flat rings on the ground). Its own
/// generator is seeded with 7919, so a fresh instance repeats its pattern. Main thread only.
class ProficiencyParticles : public engine::Component {
public:
    /// The emitters' maxima added up.
    static constexpr int ParticleBudget = 1424;

    /// Makes the emitters and materials now rather than on the first effect.
    void WarmUp();
    /// An excavation at `point` of `radius` metres: a ring, 110 (major) or 64 splinters, 32 dust puffs and a glow.
    void Excavation(const engine::Vector3& point, float radius, bool major);
    /// Ions rising from a lightning hop's contact at `point`: 6 violet (empowered) or 3 blue.
    void LightningContact(const engine::Vector3& point, bool empowered);
    /// Two splinters drawn into `muzzle` while a shovel charge of `strength` (0..1) is held.
    void Charge(const engine::Vector3& muzzle, float strength);
    /// Clears every emitter.
    void ClearEffects();

    /// Live particles of the splinters, dust, ions, glows and rings (for tests and the tools' benchmark).
    int Splinters() const;
    int Dust() const;
    int Ions() const;
    int Glows() const;
    int Rings() const;

    void OnDestroy() override;

private:
    void Ensure();
    engine::ParticleSystem& MakeEmitter(const std::string& name, int maximum,
                                        const std::shared_ptr<engine::Material>& material, bool stretched,
                                        float gravity);
    void Emit(engine::ParticleSystem& emitter, const engine::Vector3& point, const engine::Vector3& velocity,
              float size, float life, const engine::Color& color);
    /// low + (high - low) x the next number of the generator.
    float Range(float low, float high);

    engine::Weak<engine::ParticleSystem> _shards;
    engine::Weak<engine::ParticleSystem> _dust;
    engine::Weak<engine::ParticleSystem> _ions;
    engine::Weak<engine::ParticleSystem> _cores;
    engine::Weak<engine::ParticleSystem> _rings;
    std::shared_ptr<engine::Material> _glow;
    std::shared_ptr<engine::Material> _smoke;
    std::shared_ptr<engine::Material> _ringMaterial;
    engine::SeededRandom _random{7919};
};

} // namespace velmora
