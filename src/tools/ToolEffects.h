#pragma once

#include "progression/ToolId.h"

#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Color;
class GameObject;
class LineRenderer;
class Material;
class MaterialPropertyBlock;
class ParticleSystem;
} // namespace engine

namespace velmora {

struct ToolContext;

/// What every special tool shares on screen: the unlit equipment material, the collector beams, the effect lines and
/// their one tint block, the ground shock ring, one-shot particle bursts, working parts cloned from the tool models,
/// the muzzle and the aiming of the held guns. The tool controller owns it beside the kinds. Main thread only.
class ToolEffects {
public:
    explicit ToolEffects(ToolContext& context);
    ~ToolEffects();
    ToolEffects(const ToolEffects&) = delete;
    ToolEffects& operator=(const ToolEffects&) = delete;

    /// The collector beam `index` (made on first need) from `from` to `to`; every beam goes dark 0.12 s later.
    void ShowBeam(const engine::Vector3& from, const engine::Vector3& to, int index);
    /// Darkens every beam at once.
    void HideBeams();
    /// Each frame: the beams go dark once their 0.12 s have passed.
    void TickBeams();
    /// A new world-space line of `points` points and width multiplier `width` in the equipment material, placed in
    /// the player's scene under `name`.
    engine::LineRenderer& EffectLine(const std::string& name, int points, float width);
    /// Tints `line` through the one shared property block.
    void TintLine(engine::LineRenderer& line, const engine::Color& color);
    /// The unlit equipment material of beams, lines, orbs and fallback models.
    const std::shared_ptr<engine::Material>& EquipmentMaterial();
    /// Starts the ground shock ring growing to `radius` metres around `center`; a new ring replaces a running one.
    void ShowGroundShockwave(const engine::Vector3& center, float radius);
    /// Each frame of `dt` seconds: the ring grows and fades, and hides when its life is over.
    void TickShockRing(float dt);
    /// Destroys the ring's line; no ring shows until the next one starts.
    void ClearShockRing();
    /// A root copy, named `label`, of the first node of the template at `templatePath` (its root or beneath it,
    /// inactive ones included) named `part`; null for an unknown template or without such a node.
    engine::GameObject* CloneWorkingPart(const std::string& templatePath, const std::string& part,
                                         const std::string& label);
    /// Where the held tool's effects leave it: the held guns are aimed first.
    engine::Vector3 ToolMuzzle(ToolId id);
    /// Turns the held railgun, blunderbuss or prism toward the aimed point.
    void AimHeldGun();
    /// A one-shot particle burst object named `name` at `position`, destroyed `lifetime` seconds later.
    engine::ParticleSystem& OneShotBurst(const std::string& name, const engine::Vector3& position, float lifetime);

private:
    ToolContext& _context;
    std::vector<engine::Weak<engine::LineRenderer>> _beams;
    /// Game time the beams go dark, seconds.
    float _beamUntil = 0.0f;
    std::shared_ptr<engine::Material> _equipmentMaterial;
    std::unique_ptr<engine::MaterialPropertyBlock> _lineTint;
    engine::Weak<engine::LineRenderer> _shockwave;
    /// Seconds since the ring started (10: no ring), its final radius in metres and its centre.
    float _shockAge = 10.0f;
    float _shockRadius = 0.0f;
    engine::Vector3 _shockCenter{0.0f};
};

} // namespace velmora
