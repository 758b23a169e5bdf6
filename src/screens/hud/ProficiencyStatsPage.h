#pragma once

#include "run/ProficiencyStats.h"

#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"

#include <cstddef>
#include <optional>
#include <string>

namespace velmora {

class GameProgressManager;

/// The build-stats page of the proficiency screen: nine cards with the values of the player's build for the
/// equipped basic tool, three per row under a heading that names the tool. The statistics are captured when the
/// page is drawn and kept until `Invalidate` (every change of the run).
class ProficiencyStatsPage {
public:
    /// Where a card of the page goes: three per row, `height` × `width` at the card's top left.
    struct CardLayout {
        float left;
        float width;
        float height;
        /// The rectangle of card `index` (0-based, row by row).
        engine::Rect Card(std::size_t index) const;
    };

    /// The cards' layout on a `canvasWidth` × `canvasHeight` canvas: content at most 1120 wide, centred with at
    /// least 32 each side; cards at most 178 high from y 200, 16 apart.
    static CardLayout Layout(float canvasWidth, float canvasHeight);
    /// The text size of a card's value: 26 for 18 characters or more, else 32.
    static int ValueSize(const std::string& value);

    /// Drops the captured statistics; the next draw captures them again.
    void Invalidate() { _stats.reset(); }
    /// Draws the backdrop over the whole canvas and the page below the header band, which the caller draws
    /// afterwards.
    void Draw(const GameProgressManager& progress, float canvasWidth, float canvasHeight);
    /// The statistics of the last draw, if still valid.
    const std::optional<ProficiencyStats>& Stats() const { return _stats; }

private:
    void EnsureStyles();

    std::optional<ProficiencyStats> _stats;
    std::optional<engine::gui::GUIStyle> _name;
    engine::gui::GUIStyle _value;
    engine::gui::GUIStyle _note;
    engine::gui::GUIStyle _gain;
};

} // namespace velmora
