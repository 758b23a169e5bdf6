#pragma once

#include "screens/hud/LevelSkillTreePanel.h"
#include "screens/hud/ProficiencyTreeView.h"

#include "progression/SkillId.h"

#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine::gui {
class Event;
}

namespace velmora {

class GameProgressManager;
class HudScreenState;
class ProficiencyIconCache;
class ProficiencyStatsPage;
class SkillDefinition;

/// The proficiency screen of the heads-up display over its 1120 × 800 canvas: the run's vault tree as a map of
/// nodes in seven branch columns under a header with the player's points, the details panel of the focused node
/// and the input bar, with every input of the tree (hover, click to learn, Pin, the prerequisite jump, arrows and
/// the controller's directional pick, the phone's tap, drag, pinch and toolbar) and the refusal shake. An authored
/// tree (the mine) shows the plain card panel instead. In the read-only final build over the results nothing can
/// be learned or pinned. Main thread only; drawing runs inside the interface pass.
class ProficiencyTreeScreen {
public:
    /// Seconds a refused node shakes.
    static constexpr float DenialSeconds = 0.42f;
    /// Seconds of the learn animation and of the children's fade-in.
    static constexpr float LearnAnimationSeconds = 1.1f;
    static constexpr float RevealSeconds = 0.5f;
    /// Branch accents, by branch number.
    static const std::array<engine::Color, 7> BranchAccents;

    ProficiencyTreeScreen(HudScreenState& screens, ProficiencyIconCache& icons, ProficiencyStatsPage& stats);

    /// The run whose tree is shown; none: nothing draws or opens.
    void Bind(GameProgressManager* progress) { _progress = progress; }

    /// Forgets the view, the selection and the pointer, then fits the whole tree.
    void ResetAndFit();
    /// The screen over a `width` × `height` canvas, once per interface event.
    void Draw(float width, float height);
    /// The build-stats page; `completed`: over the results, with the final build's own header.
    void DrawBuildStats(float width, float height, bool completed);
    /// The header band (title, Stats/Back, points box, Close), also over the build-stats page.
    void DrawHeader();
    /// The phone's six-button toolbar under the tree.
    void DrawMobileTreeActions();
    /// Keyboard and controller navigation of one frame.
    void Navigate();

    /// Keyboard focus sits on the header buttons rather than on the tree.
    bool ChromeFocus() const { return _chromeFocus; }
    void FocusTree() { _chromeFocus = false; }

    /// Learns a node: the click sound on success, else the shake and the error sound. Nothing in the final build or
    /// for a learned node.
    void TryLearnSelectedSkill(SkillId id);
    /// Selects a node's blocking prerequisite, keeping the details panel where it stood.
    void InspectTreePrerequisite(SkillId id);
    /// The run learned a node: its learn animation starts.
    void OnSkillLearned(SkillId id);
    /// A two-finger step of the touch layer: `pixelPan` in screen pixels (y up), `zoomFactor` the change of the
    /// fingers' distance; screen size in pixels.
    void MobileTreeGesture(engine::Vector2 pixelPan, float zoomFactor, float screenWidth, float screenHeight);
    /// True when a screen point (pixels, origin bottom left) lies on the phone toolbar of the open tree.
    bool MobileMenuContainsScreenPoint(engine::Vector2 point, float screenWidth, float screenHeight) const;

    // What is shown, for the display's hosts and tests.
    const ProficiencyTreeView& View() const { return _view; }
    std::optional<SkillId> Selected() const { return _selected; }
    /// The hovered node, else the selected one.
    std::optional<SkillId> Focused() const { return _hovered ? _hovered : _selected; }
    /// The details panel as last drawn; zero when none.
    const engine::Rect& TooltipRect() const { return _tooltipRect; }
    /// The refusal shake of a node at unscaled time `now`, 0..1.
    float Denial(SkillId id, double now) const;

private:
    /// The current interface event is the drawing pass.
    static bool Repainting();
    bool FinalBuild() const;
    bool Phone() const;
    void EnsureStyles();
    bool BrowserButton(const engine::Rect& rect, const std::string& label);
    void ToggleBuildStats();
    void DrawLevelPanel();

    // Input (ProficiencyTreeScreen.cpp).
    void UpdateTreeHover(const engine::gui::Event& event);
    void HandleTreePointer(engine::gui::Event& event);
    void HandlePress(engine::gui::Event& event, engine::Vector2 pointer);
    void HandleRelease(engine::gui::Event& event, engine::Vector2 pointer);
    void ClearPress();
    void SelectByNavigation(std::optional<SkillId> id);

    // Drawing (ProficiencyTreeDrawing.cpp, ProficiencyTreeNodes.cpp, ProficiencyTreeDetails.cpp).
    void DrawColumns();
    void DrawColumnHeaders();
    void DrawConnections(std::optional<SkillId> target);
    void DrawRootConnections();
    void DrawSkillNode(const SkillDefinition& skill);
    /// The pinned node's "QUICK BUY" label, in the first place beside it that no node reaches.
    void DrawQuickBuyLabel();
    void DrawSkillFrame(const SkillDefinition& skill, engine::Vector2 centre, float radius, float border,
                        const engine::Color& rim, const engine::Color& fill);
    void DrawLockBadge(engine::Vector2 centre, float radius);
    void DrawStartingVault();
    void DrawInputBar();
    void DrawSkillDetails(const SkillDefinition& skill);
    void SkillLink(engine::Vector2 from, engine::Vector2 to, const engine::Color& color, float thickness) const;
    bool SkillLinkOnScreen(engine::Vector2 from, engine::Vector2 to, float padding) const;
    bool Learned(SkillId id) const;
    bool ParentLearned(const SkillDefinition& skill) const;

    HudScreenState& _screens;
    ProficiencyIconCache& _icons;
    ProficiencyStatsPage& _stats;
    GameProgressManager* _progress = nullptr;
    LevelSkillTreePanel _levelPanel;
    ProficiencyTreeView _view;
    float _width = 1120.0f;
    float _height = 800.0f;

    std::optional<SkillId> _selected;
    std::optional<SkillId> _hovered;
    std::optional<SkillId> _pressed;
    std::optional<SkillId> _sounded;
    bool _navigationSelection = false;
    bool _tooltipAnchored = false;
    engine::Rect _tooltipAnchor{};
    engine::Rect _tooltipRect{};
    bool _pointerDown = false;
    bool _dragging = false;
    int _pointerButton = 0;
    engine::Vector2 _dragStart{0.0f, 0.0f};
    engine::Vector2 _lastMouse{0.0f, 0.0f};
    engine::Vector2 _lastHoverPointer{0.0f, 0.0f};
    bool _hasHoverPointer = false;
    bool _chromeFocus = false;
    std::unordered_map<SkillId, double> _deniedUntil;
    std::optional<SkillId> _animated;
    double _learnedAt = 0.0;
    std::unordered_set<SkillId> _route;
    std::optional<SkillId> _detailSkill;
    engine::Vector2 _detailScroll{0.0f, 0.0f};

    std::optional<engine::gui::GUIStyle> _browserButton;
    engine::gui::GUIStyle _browserPoints;
    engine::gui::GUIStyle _skillStateStyle;
    engine::gui::GUIStyle _treeBranchStyle;
    engine::gui::GUIStyle _treeDetailHeading;
    engine::gui::GUIStyle _treeDetailBody;
    engine::gui::GUIStyle _treeDetailStatus;
    /// The input bar's labels on one line, shrunk to fit in longer languages.
    engine::gui::GUIStyle _treeInputStyle;
};

} // namespace velmora
