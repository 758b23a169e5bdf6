#pragma once

#include "progression/ToolDefinition.h"

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace velmora {

struct ToolContext;

/// The two aimed sweepers of the surface: the walking rake, whose held stroke takes coins only for each 0.1 m the
/// player walks, and the tiny magnet, which snaps the coins at the aimed point while "Primary" is pressed or held.
/// Both collect through the controller's shared collection at an aimed surface point.
class RakeAndTinyMagnet {
public:
    /// Metres off the aimed surface the point patterns are centred.
    static constexpr float PatternSurfaceOffset = 0.02f;

    explicit RakeAndTinyMagnet(ToolContext& context) : _context(context) {}

    /// The frame's "Primary" while the rake is held: a stroke while held, a fresh stride when let go.
    void HandleRakeInput(const ToolDefinition& tool, bool held);
    /// The frame's "Primary" while the tiny magnet is held: a snap while pressed or held.
    void HandleTinyMagnetInput(const ToolDefinition& tool, bool pressed, bool held);
    /// One stroke of the rake along `aim`: the coins taken, 0 (with the cooldown spent) while standing still.
    int Rake(const ToolDefinition& tool, const engine::Ray& aim);
    /// One snap of the tiny magnet at the aimed point: the coins taken.
    int SnapAt(const ToolDefinition& tool, const engine::Ray& aim);
    /// The next stroke needs 0.1 m of walking from where the player stands now.
    void RestartStride();

private:
    ToolContext& _context;
    /// Where the last stroke was taken (or the stride restarted).
    engine::Vector3 _rakePosition{0.0f};
};

} // namespace velmora
