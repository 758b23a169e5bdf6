#pragma once

#include "progression/ToolDefinition.h"

#include "engine/core/Weak.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

#include <string>
#include <utility>

namespace engine {
class GameObject;
class LineRenderer;
} // namespace engine

namespace velmora {

struct ToolContext;
struct ToolReadoutState;

/// The gold winch: a press latches its cable onto the aimed surface, and while "Primary" stays held it reels the
/// gold there into the bag until the seam runs dry, the latch falls out of reach or the line is blocked. The cable
/// and the hook at the latch are effect objects of their own, destroyed with `ClearWinch`.
class Winch {
public:
    explicit Winch(ToolContext& context) : _context(context) {}

    /// Scene authoring: the template path of the winch model whose part "ANIM_WinchHook" is shown at a latch
    /// (empty or unknown: no hook).
    void ConfigureWinchVisual(std::string templatePath) { _winchTemplate = std::move(templatePath); }
    /// The frame's "Primary" edges while the winch is held: a press latches, holding reels, letting go unlatches.
    void HandleWinchInput(const ToolDefinition& tool, bool pressed, bool held);
    /// One reel of the latched cable: the coins taken (0, and the cable lets go, when out of reach, blocked or dry).
    int ReelTether(const ToolDefinition& tool, const engine::Ray& aim);
    /// The reeling cable from `from` to the latch `to`, sagging 5.5 cm in the middle, and the hook there.
    void ShowWinchCable(const engine::Vector3& from, const engine::Vector3& to);
    void HideWinchCable();
    /// Each frame: the cable shows from the muzzle to the latch while the held winch reels with `triggerHeld` and
    /// the bag has room, and hides otherwise.
    void TickWinchCable(bool triggerHeld);
    /// Lets the cable go.
    void ReleaseTether() { _tethered = false; }
    /// Destroys the cable and the hook.
    void ClearWinch();
    /// The winch's part of the readout.
    void Readout(ToolReadoutState& state) const;

private:
    ToolContext& _context;
    std::string _winchTemplate;
    bool _tethered = false;
    engine::Vector3 _tetherPoint{0.0f};
    engine::Weak<engine::LineRenderer> _winchCable;
    engine::Weak<engine::GameObject> _winchHook;
};

} // namespace velmora
