#pragma once

#include "progression/SkillDefinition.h"
#include "progression/SkillId.h"
#include "progression/SkillTreeDefinition.h"

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace velmora {

class SkillTreeMap;

/// The view of the vault proficiency tree on the HUD canvas (x right, y down): viewport, pan, zoom and the
/// horizontal stretch, node positions, radii and clearances, the branch columns with their sticky headers, hit
/// tests, the fit, the pan limits, the touch gesture and the directional pick of keyboard and controller. Tree
/// positions come from the tree's layout map; the roots lie near y −550 with deeper tiers below.
class ProficiencyTreeView {
public:
    /// Height of the header band, canvas units.
    static constexpr float TreeHeaderHeight = 88.0f;

    /// The canvas of this draw pass; `phone`: the touch toolbar takes room under the viewport.
    void SetCanvas(float width, float height, bool phone);

    engine::Rect TreeViewport() const;
    engine::Vector2 TreeCenter() const { return TreeViewport().Center(); }
    /// The header's points box.
    engine::Rect ProficiencyPointsRect() const;
    /// Left edge of the header content, laid out for a width of 1220.
    float BrowserLeft() const;
    /// The six-button touch toolbar, centred under the viewport.
    engine::Rect MobileTreeToolbarRect() const;
    /// Touch toolbar button `index` (0..5): 96 high, 12 below the toolbar's top, 10 apart.
    engine::Rect MobileTreeButtonRect(int index) const;

    /// The map position of a node with its x stretched by the width scale.
    engine::Vector2 TreeLayoutPosition(SkillId id) const;
    engine::Vector2 SkillScreenPosition(SkillId id) const;
    engine::Vector2 StartingVaultPosition() const;
    float StartingVaultRadius() const;
    /// The node's free radius from the last fit, else the map's clearance at the current zoom.
    float TreeNodeClearance(const SkillDefinition& skill) const;
    float TreeNodeRadius(const SkillDefinition& skill) const;
    /// The column of a branch; cached until the tree, viewport, pan, zoom or stretch change.
    engine::Rect TreeColumnRect(int branch) const;
    /// The column's title plate, kept at the viewport top while the column reaches above it.
    engine::Rect TreeColumnHeaderRect(int branch) const;
    bool TreeHeaderAt(engine::Vector2 point) const;
    /// The first node of the tree whose marker (3 units grown) holds `point`; none outside the viewport and over
    /// a column header.
    std::optional<SkillId> SkillAt(engine::Vector2 point) const;

    /// Forgets the fit and the columns: zoom 0.75, no stretch, no pan.
    void Reset();
    /// Fits the whole of `tree` into the viewport (never zooming above 1) and fixes the clearances.
    void Fit(const SkillTreeDefinition& tree);
    /// The view was never fitted, or fitted for another tree or viewport size.
    bool NeedsFit(const SkillTreeDefinition& tree) const;
    /// Keeps the pan within reach of the tree.
    void ClampPan();
    /// Moves the pan by `step` canvas units (a phone drag), within reach of the tree.
    void PanBy(engine::Vector2 step) {
        _pan += step;
        ClampPan();
    }
    /// A two-finger step: `pixelPan` in screen pixels (y up), `zoomFactor` the change of finger distance; the zoom
    /// stays within 0.1..2.5. `screenWidth`/`screenHeight` in pixels give the canvas scale.
    void Gesture(engine::Vector2 pixelPan, float zoomFactor, float screenWidth, float screenHeight);
    /// The node a navigation step `pulse` (unit axis step, y down) reaches from `selection` (the tree origin when
    /// none): the lowest distance plus twice the sideways offset among nodes at least 1 unit ahead.
    std::optional<SkillId> DirectionalPick(engine::Vector2 pulse, std::optional<SkillId> selection) const;
    /// The index of the position that a step `pulse` from `origin` reaches: the lowest |d| + 2 × sideways offset
    /// among positions at least 1 unit ahead, the earlier one on a tie; none when nothing lies ahead.
    static std::optional<std::size_t> PickAhead(engine::Vector2 pulse, engine::Vector2 origin,
                                                std::span<const engine::Vector2> positions);

    engine::Vector2 Pan() const { return _pan; }
    float Zoom() const { return _zoom; }
    float WidthScale() const { return _widthScale; }
    const SkillTreeDefinition* Tree() const { return _tree; }

private:
    const SkillTreeMap& Map() const;
    void RefreshColumns() const;

    float _width = 1120.0f;
    float _height = 800.0f;
    bool _phone = false;

    const SkillTreeDefinition* _tree = nullptr;
    /// The fitted tree's id: a tree rebuilt at the same address is another tree.
    std::string _treeId;
    engine::Vector2 _pan{0.0f, 0.0f};
    float _zoom = 1.0f;
    float _widthScale = 1.0f;
    bool _fitted = false;
    engine::Vector2 _fitSize{0.0f, 0.0f};
    std::unordered_map<SkillId, float> _clearance;

    struct ColumnKey {
        const SkillTreeDefinition* tree = nullptr;
        engine::Rect viewport{};
        engine::Vector2 pan{0.0f, 0.0f};
        float zoom = 0.0f;
        float widthScale = 0.0f;
    };
    mutable std::array<engine::Rect, 7> _columns{};
    mutable ColumnKey _columnKey{};
};

} // namespace velmora
