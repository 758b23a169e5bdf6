#pragma once

#include "progression/ToolDefinition.h"

#include "engine/core/Weak.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class GameObject;
class TrailRenderer;
} // namespace engine

namespace velmora {

struct ToolContext;
struct ToolReadoutState;

/// Two tools whose coins arrive after the click: the seismic thumper harvests where the body's slam lands, more and
/// wider the further the fall, banking what the bag cannot hold; the ricochet prism's orbs bounce off walls, growing
/// at each contact, and burst on the first coin they touch.
class ThumperAndPrism {
public:
    /// The drop at which the shake, the debris and the impact sound saturate, and the thumper's meter fills, metres.
    static constexpr float FullPowerDrop = 40.0f;

    /// One orb of the ricochet prism, flying or bursting.
    struct RicochetShot {
        engine::Weak<engine::GameObject> Visual;
        engine::Weak<engine::TrailRenderer> Trail;
        engine::Vector3 Position{0.0f};
        /// Unit length.
        engine::Vector3 Direction{0.0f};
        ToolDefinition Tool;
        /// Collision radius, metres; after the burst the blast radius.
        float Radius = 0.1f;
        /// Seconds in flight, and since the burst.
        float Life = 0.0f;
        float BurstTime = 0.0f;
        int Contacts = 0;
        int Id = 0;
        bool Exploded = false;
    };
    /// A flying orb as the display lists it.
    struct RicochetReadout {
        int Id = 0;
        int Contacts = 0;
        friend bool operator==(const RicochetReadout&, const RicochetReadout&) = default;
    };

    explicit ThumperAndPrism(ToolContext& context) : _context(context) {}

    /// The harvest multiplier of a slam landing after `drop` metres: 1 + min(40, (0.24 d)^1.2), d = drop - 1.5.
    static float ThumperMultiplier(float drop);
    /// The thumper's use: the body starts its slam, and the coins of `tool` come when it reports the landing.
    void BeginThumperSlam(const ToolDefinition& tool);
    /// The body's slam landed after `drop` metres: the shock ring, the harvest, the debris and the sound.
    void ResolveThumperImpact(float drop);
    void CancelThumperImpact();
    /// A slam is under way and its landing not yet resolved.
    bool ThumperActive() const { return _thumperPending; }
    /// Metres of the last landing's drop, and its coins (bag plus banked).
    float LastThumperDrop() const { return _lastThumperDrop; }
    int LastThumperHarvest() const { return _lastThumperHarvest; }
    /// Launches an orb from the ray's origin along it; nothing with eight orbs alive.
    void LaunchRicochet(const engine::Ray& ray, const ToolDefinition& tool);
    /// Each frame of `dt` seconds: the orbs fly, bounce and burst, and burst ones shrink away.
    void TickRicochetProjectiles(float dt);
    /// Clears `result` and lists every orb not yet burst, in launch order.
    void GetRicochetReadouts(std::vector<RicochetReadout>& result) const;
    /// Orbs not yet burst.
    int RicochetProjectileCount() const;
    /// The orbs, flying or bursting, in launch order.
    const std::vector<RicochetShot>& RicochetShots() const { return _ricochetShots; }
    /// Wall contacts and coins of the last orb that burst.
    int LastRicochetContacts() const { return _lastRicochetContacts; }
    int LastRicochetHarvest() const { return _lastRicochetHarvest; }
    /// Destroys every orb and forgets the last burst.
    void ClearRicochetProjectiles();
    /// The thumper's part of the readout.
    void Readout(ToolReadoutState& state) const;

private:
    void StepRicochet(RicochetShot& shot, float travel);
    void ExplodeRicochet(RicochetShot& shot, const engine::Vector3& target);
    void ShowSlamDebris(const engine::Vector3& center, float power);

    ToolContext& _context;
    bool _thumperPending = false;
    ToolDefinition _thumperTool;
    float _lastThumperDrop = 0.0f;
    int _lastThumperHarvest = 0;
    std::vector<RicochetShot> _ricochetShots;
    int _nextRicochetId = 0;
    int _lastRicochetContacts = 0;
    int _lastRicochetHarvest = 0;
};

} // namespace velmora
