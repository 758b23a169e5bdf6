#pragma once

#include "screens/hud/ToolReadoutSnapshot.h"

#include "engine/gui/GUIStyle.h"

#include <memory>

namespace velmora {

class GameProgressManager;

/// The readouts stacked below and around the crosshair: the equipped tool's meter and action rows, the flow and
/// master-grip plates, the ricochet orbs and the grenade hint, and after the hints the grenade's aim glyph and the
/// two-handed timing bar. Drawn from a snapshot in the display's canvas; `_aimReadoutY` is the stack's cursor.
class ToolReadoutStack {
public:
    /// Width of the two-handed timing track, units.
    static constexpr float TimingTrackWidth = 328.0f;
    /// Narrowest sweet zone drawn, units.
    static constexpr float MinimumSweetWidth = 8.0f;

    /// True when cell `index` (from 0) of `segments` cells is lit at `progress`.
    static bool SegmentLit(float progress, int segments, int index) {
        return progress * static_cast<float>(segments) >= static_cast<float>(index + 1);
    }
    /// The sweet zone's left and right edges on a track starting at `trackLeft`.
    static void SweetZone(float trackLeft, float start, float end, float& a, float& b);

    /// Starts the stack for a `width` × `height` canvas: the cursor at the crosshair + 46.
    void Begin(float width, float height);
    /// Equipment readout, flow, master grip, ricochet orbs, grenade hint. `shopPreview`: an offer panel shows.
    void DrawStack(const ToolReadoutSnapshot& tools, const GameProgressManager* progress, bool shopPreview);
    /// The grenade's aim glyph and the two-handed timing bar.
    void DrawAimAids(const ToolReadoutSnapshot& tools);
    float Cursor() const { return _aimReadoutY; }
    /// The top edge of the flow and master-grip plates drawn since `Begin`, units; the canvas height when neither
    /// shows. The display's message boxes stack above it, so a prompt never covers a plate.
    float PlatesTop() const { return _platesTop; }

private:
    void EnsureStyles();
    engine::Rect MeterRow();
    void ActionRow(const std::string& key, const std::string& label, const engine::Color& color);
    void DrawEquipment(const ToolReadoutSnapshot& tools, bool shopPreview);
    void DrawFlow(const GameProgressManager& progress);
    void DrawMasterGrip(const GameProgressManager& progress, bool flowShown);
    void DrawTiming(const ToolReadoutSnapshot::Timing& timing);

    float _width = 1120.0f;
    float _height = 800.0f;
    float _aimReadoutY = 0.0f;
    float _platesTop = 800.0f;
    std::unique_ptr<engine::gui::GUIStyle> _aimHintStyle;
    std::unique_ptr<engine::gui::GUIStyle> _flowLabel;
    std::unique_ptr<engine::gui::GUIStyle> _flowValue;
    std::unique_ptr<engine::gui::GUIStyle> _masterGripLabel;
};

} // namespace velmora
