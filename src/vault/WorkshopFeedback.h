#pragma once

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class ParticleSystem;
class Transform;
} // namespace engine

namespace velmora {

/// The workshop's dressing, on the heads-up display's object: slow dust motes drifting in the light of the scene's
/// warm lamps (point lights named "Warm pool of light"), shown only for the eight nearest-listed lamps within 12 m
/// of the player, and a short glimmer when equipment is bought. Without the mote shader it stays empty.
class WorkshopFeedback : public engine::Component {
public:
    /// Name of the lamps that get dust.
    static constexpr std::string_view LampName = "Warm pool of light";
    static constexpr std::string_view MoteShader = "UI/WorkshopMote";
    static constexpr int MaximumDustSystems = 48;
    static constexpr int MaximumPlayingDust = 8;
    /// Metres from the viewer within which a lamp's dust plays.
    static constexpr float DustRange = 12.0f;
    /// Seconds of real time between refreshes of the playing set.
    static constexpr double VisibilityInterval = 0.4;
    static constexpr int CelebrationParticles = 18;

    /// Once: makes the motes material from the mote shader (nothing more when it is missing or unsupported), a
    /// "Dust in lamplight" system 0.6 m below each warm lamp of the scene (at most 48), the "Equipment purchase
    /// glimmer", and refreshes which dust plays. Does nothing when already initialised.
    void Initialize(engine::Transform* viewer);
    /// Moves the glimmer to `position` (world), starts it and emits 18 particles; nothing without a glimmer.
    void Celebrate(const engine::Vector3& position);
    /// Dust systems made.
    int DustEmitterCount() const { return static_cast<int>(_dust.size()); }
    /// The dust systems in lamp order, for inspection.
    const std::vector<engine::Weak<engine::ParticleSystem>>& DustSystems() const { return _dust; }
    /// The purchase glimmer, or null.
    engine::ParticleSystem* PurchaseGlimmer() const { return _purchase.Get(); }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::ParticleSystem& MakeSystem(std::string_view name, const engine::Vector3& position, bool dust);
    void RefreshVisibility();

    std::vector<engine::Weak<engine::ParticleSystem>> _dust;
    engine::Weak<engine::ParticleSystem> _purchase;
    std::shared_ptr<engine::Material> _material;
    /// The object of the player camera's transform.
    engine::Weak<engine::GameObject> _viewer;
    double _nextVisibilityCheck = 0.0;
};

} // namespace velmora
