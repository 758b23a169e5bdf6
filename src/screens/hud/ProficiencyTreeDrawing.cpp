#include "screens/hud/ProficiencyTreeScreen.h"

#include "screens/hud/HudDrawing.h"
#include "screens/hud/HudScreenState.h"
#include "screens/hud/ProficiencyIconCache.h"
#include "screens/hud/ProficiencyStatsPage.h"
#include "screens/hud/ProficiencyTreeDisc.h"
#include "screens/hud/ProficiencyTreePalette.h"
#include "screens/hud/ProficiencyTreeTexts.h"

#include "input/GameInput.h"
#include "input/InputPrompts.h"
#include "presentation/audio/MenuAudio.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "progression/SkillCatalog.h"
#include "progression/SkillTreeMap.h"
#include "run/GameProgressManager.h"

#include "engine/core/Window.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIUtility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace velmora {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::gui::Event;
using engine::gui::EventType;
using engine::gui::GUI;
using Palette = ProficiencyTreePalette;

namespace {

// The part of `rect` inside `bounds`.
Rect Clipped(const Rect& rect, const Rect& bounds) {
    const float x = std::max(rect.x, bounds.x);
    const float y = std::max(rect.y, bounds.y);
    return Rect{x, y, std::min(rect.XMax(), bounds.XMax()) - x, std::min(rect.YMax(), bounds.YMax()) - y};
}

Rect Inset(const Rect& rect, float by) {
    return Rect{rect.x + by, rect.y + by, rect.width - 2.0f * by, rect.height - 2.0f * by};
}

std::string BranchTitle(int branch) {
    switch (branch) {
    case 0:
        return "Hands <size=16>(Tool)</size>";
    case 4:
        return "Shovel <size=16>(Tool)</size>";
    case 5:
        return "Magnet <size=16>(Tool)</size>";
    default:
        break;
    }
    static constexpr std::array<const char*, 7> Names{"Hands",  "Bags",   "Deposits", "Utility",
                                                      "Shovel", "Magnet", "Chutes"};
    return Names.at(static_cast<std::size_t>(branch));
}

// The key label of the "Proficiencies" action, as the Close button names it.
std::string SkillBinding() {
    return InputPrompts::BindingLabel(GameInput::BindingPath("Proficiencies", false).value_or(""));
}

struct InputEntry {
    float x;
    float width;
    const char* key;
    const char* label;
};

} // namespace

void ProficiencyTreeScreen::EnsureStyles() {
    VaultUI::Ensure();
    if (_browserButton) {
        return;
    }
    engine::gui::GUIStyle button = VaultUI::Theme().Compact();
    button.fontSize = 18;
    button.wordWrap = false;
    button.padding = engine::gui::RectOffset(10, 10, 0, 0);
    button.hover.textColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    button.active.textColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    _browserButton = button;
    _browserPoints = VaultUI::Heading();
    _browserPoints.font = VaultUI::Body().font;
    _skillStateStyle = VaultUI::Center();
    _skillStateStyle.fontSize = 14;
    _treeBranchStyle = VaultUI::Heading();
    _treeBranchStyle.fontSize = 21;
    _treeBranchStyle.alignment = engine::gui::TextAnchor::MiddleCenter;
    _treeBranchStyle.wordWrap = false;
    _treeBranchStyle.richText = true;
    _treeDetailHeading = VaultUI::Heading();
    _treeDetailHeading.fontSize = 20;
    _treeDetailHeading.wordWrap = true;
    _treeDetailBody = VaultUI::Body();
    _treeDetailBody.fontSize = 17;
    _treeDetailBody.wordWrap = true;
    _treeDetailStatus = VaultUI::Small();
    _treeDetailStatus.fontSize = 14;
    _treeDetailStatus.wordWrap = true;
    _treeInputStyle = VaultUI::Small();
    _treeInputStyle.wordWrap = false;
    _treeInputStyle.alignment = engine::gui::TextAnchor::MiddleLeft;
    _icons.BeginWarmup(_progress);
}

bool ProficiencyTreeScreen::BrowserButton(const Rect& rect, const std::string& label) {
    return VaultUI::ActionButton(rect, label, *_browserButton, true, true);
}

void ProficiencyTreeScreen::Draw(float width, float height) {
    if (_progress == nullptr) {
        return;
    }
    _width = width;
    _height = height;
    const SkillTreeDefinition& tree = _progress->SkillTree();
    if (!tree.IsVault()) {
        DrawLevelPanel();
        return;
    }
    if (_screens.State().proficiencyStatsOpen) {
        DrawBuildStats(width, height, false);
        return;
    }
    EnsureStyles();
    _view.SetCanvas(width, height, Phone());
    if (_view.NeedsFit(tree)) {
        _view.Fit(tree);
        _tooltipRect = {};
    }
    VaultTheme::DrawBackdrop(Rect{0.0f, 0.0f, width, height}, true);
    if (Event* event = Event::Current()) {
        UpdateTreeHover(*event);
        HandleTreePointer(*event);
    }
    if (Repainting() && !_pointerDown) {
        if (_hovered && _hovered != _sounded) {
            MenuAudio::HoverSound();
        }
        _sounded = _hovered;
    }
    _route.clear();
    const std::optional<SkillId> focus = Focused();
    if (focus) {
        for (const SkillId id : _progress->SkillLearningQueue(*focus)) {
            if (id != *focus) {
                _route.insert(id);
            }
        }
    }
    // The map holds no controls: the other passes of the frame skip it.
    if (Repainting()) {
        DrawColumns();
        DrawConnections(focus);
        for (const SkillDefinition& skill : tree.All()) {
            DrawSkillNode(skill);
        }
        DrawQuickBuyLabel();
        DrawStartingVault();
        DrawColumnHeaders();
    }
    DrawHeader();
    DrawInputBar();
    const SkillDefinition* focused = focus ? tree.Get(*focus) : nullptr;
    if (focused != nullptr) {
        DrawSkillDetails(*focused);
    } else {
        _tooltipRect = {};
    }
}

void ProficiencyTreeScreen::DrawLevelPanel() {
    _levelPanel.Draw(Rect{40.0f, 40.0f, _width - 80.0f, _height - 120.0f}, *_progress);
    if (HudDrawing::Button(Rect{_width - 240.0f, _height - 64.0f, 200.0f, 40.0f}, "Close",
                           VaultUI::Theme().Compact())) {
        _screens.CloseProficiency();
    }
}

void ProficiencyTreeScreen::DrawBuildStats(float width, float height, bool completed) {
    if (_progress == nullptr) {
        return;
    }
    _width = width;
    _height = height;
    EnsureStyles();
    _view.SetCanvas(width, height, Phone());
    _stats.Draw(*_progress, width, height);
    if (!completed) {
        DrawHeader();
        return;
    }
    VaultTheme::DrawPanel(Rect{12.0f, 10.0f, width - 24.0f, 72.0f}, VaultTheme::Gold, false);
    LocalizedGUI::Label(Rect{_view.BrowserLeft(), 22.0f, 500.0f, 44.0f}, "Your final build", VaultUI::Title());
    auto& flags = _screens.Edit();
    if (BrowserButton(Rect{width - 376.0f, 24.0f, 112.0f, 40.0f}, "Tree")) {
        flags.proficiencyStatsOpen = false;
        flags.finalBuildTreeOpen = true;
        ResetAndFit();
    } else if (BrowserButton(Rect{width - 248.0f, 24.0f, 224.0f, 40.0f}, "Back to results  [Esc]")) {
        flags.proficiencyStatsOpen = false;
    }
}

void ProficiencyTreeScreen::DrawHeader() {
    EnsureStyles();
    VaultUI::Fill(Rect{0.0f, 0.0f, _width, ProficiencyTreeView::TreeHeaderHeight}, Palette::Ink);
    VaultTheme::DrawPanel(Rect{12.0f, 10.0f, _width - 24.0f, 72.0f}, VaultTheme::Gold, false);
    const float left = _view.BrowserLeft();
    const Rect points = _view.ProficiencyPointsRect();
    const Rect statsButton{_width - 688.0f, 24.0f, 104.0f, 40.0f};
    const Rect closeButton{_width - 175.0f, 24.0f, 151.0f, 40.0f};
    auto& flags = _screens.Edit();
    if (FinalBuild()) {
        LocalizedGUI::Label(Rect{left, 22.0f, 380.0f, 44.0f}, "Your final build", VaultUI::Title());
        GUI::Box(points, engine::gui::GUIContent(), VaultUI::Theme().PanelStyle());
        LocalizedGUI::Label(Rect{points.x + 14.0f, 27.0f, points.width - 28.0f, 32.0f},
                            ProficiencyTreeTexts::SpentLabel(_progress->SpentSkillPoints()), _browserPoints);
        if (BrowserButton(statsButton, "Stats")) {
            _stats.Invalidate();
            flags.proficiencyStatsOpen = true;
            flags.finalBuildTreeOpen = false;
        } else if (BrowserButton(closeButton, "Back  [Esc]")) {
            flags.finalBuildTreeOpen = false;
        }
    } else {
        LocalizedGUI::Label(Rect{left, 22.0f, 380.0f, 44.0f},
                            _progress->UsesLegacySkillTree() ? "Proficiencies · v1.0" : "Proficiencies",
                            VaultUI::Title());
        GUI::Box(points, engine::gui::GUIContent(), VaultUI::Theme().PanelStyle());
        VaultUI::Coin(Rect{points.x + 10.0f, points.y + 7.0f, 26.0f, 26.0f});
        LocalizedGUI::Label(Rect{points.x + 46.0f, 27.0f, 150.0f, 32.0f},
                            ProficiencyTreeTexts::PointsLabel(_progress->AvailableSkillPoints()), _browserPoints);
        if (BrowserButton(statsButton, flags.proficiencyStatsOpen ? "Back" : "Stats")) {
            ToggleBuildStats();
        } else if (BrowserButton(closeButton, "Close  [" + SkillBinding() + "]")) {
            _screens.CloseProficiency();
        }
    }
    VaultUI::Rule(left, 86.0f, _width - left - 24.0f);
}

void ProficiencyTreeScreen::DrawColumns() {
    const Rect viewport = _view.TreeViewport();
    for (const int branch : SkillTreeMap::BranchOrder) {
        const Rect column = _view.TreeColumnRect(branch);
        if (!column.Overlaps(viewport)) {
            continue;
        }
        const Color& accent = BranchAccents.at(static_cast<std::size_t>(branch));
        const Rect shown = Clipped(column, viewport);
        VaultUI::Fill(shown, Color::Lerp(VaultTheme::Navigation, accent, 0.32f), 7.0f);
        VaultUI::Fill(Inset(shown, 2.0f), Color::Lerp(Palette::Ink, accent, 0.075f), 6.0f);
    }
}

void ProficiencyTreeScreen::DrawColumnHeaders() {
    const Rect viewport = _view.TreeViewport();
    for (const int branch : SkillTreeMap::BranchOrder) {
        const Rect header = _view.TreeColumnHeaderRect(branch);
        if (!header.Overlaps(viewport) || _view.TreeColumnRect(branch).YMax() < viewport.y) {
            continue;
        }
        const Color& accent = BranchAccents.at(static_cast<std::size_t>(branch));
        VaultTheme::DrawPanel(header, accent, false);
        _treeBranchStyle.normal.textColor = accent;
        LocalizedGUI::Label(header, BranchTitle(branch), _treeBranchStyle);
    }
}

bool ProficiencyTreeScreen::SkillLinkOnScreen(Vector2 from, Vector2 to, float padding) const {
    return std::max(from.x, to.x) >= -padding && std::min(from.x, to.x) <= _width + padding &&
           std::max(from.y, to.y) >= -padding && std::min(from.y, to.y) <= _height + padding;
}

void ProficiencyTreeScreen::SkillLink(Vector2 from, Vector2 to, const Color& color, float thickness) const {
    if (!Repainting() || !SkillLinkOnScreen(from, to, thickness)) {
        return;
    }
    const Vector2 d = to - from;
    const engine::Matrix4x4 saved = GUI::matrix();
    engine::gui::GUIUtility::RotateAroundPivot(std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>, from);
    VaultUI::Fill(Rect{from.x, from.y - thickness / 2.0f, engine::Vec2::Magnitude(d), thickness}, color,
                  thickness / 2.0f);
    GUI::setMatrix(saved);
}

void ProficiencyTreeScreen::DrawRootConnections() {
    const SkillTreeDefinition& tree = _progress->SkillTree();
    const float y0 = _view.TreeColumnRect(0).y - 14.0f;
    const float left = _view.SkillScreenPosition(SkillCatalog::RootId(0)).x;
    const float right = _view.SkillScreenPosition(SkillCatalog::RootId(6)).x;
    SkillLink({left, y0}, {right, y0}, Palette::Ink, 7.0f);
    SkillLink({left, y0}, {right, y0}, VaultTheme::Line, 2.0f);
    const Vector2 vault = _view.StartingVaultPosition();
    SkillLink({vault.x, vault.y + _view.StartingVaultRadius()}, {vault.x, y0}, Palette::Brass, 3.0f);
    for (const int branch : SkillTreeMap::BranchOrder) {
        const SkillId root = SkillCatalog::RootId(branch);
        if (tree.Get(root) == nullptr) {
            continue;
        }
        const Color c = Learned(root) ? Palette::Brass : BranchAccents.at(static_cast<std::size_t>(branch));
        const float x = _view.SkillScreenPosition(root).x;
        SkillLink({x, y0}, {x, _view.TreeColumnRect(branch).y + 4.0f}, c, 2.0f);
        ProficiencyTreeDisc::Square({x, y0}, 4.0f, 4.0f, Palette::Ink);
        ProficiencyTreeDisc::Square({x, y0}, 2.0f, 2.0f, c);
    }
}

void ProficiencyTreeScreen::DrawConnections(std::optional<SkillId> target) {
    const SkillTreeDefinition& tree = _progress->SkillTree();
    DrawRootConnections();
    const auto onRoute = [this](SkillId id) { return _route.contains(id); };
    for (const SkillDefinition& node : tree.All()) {
        const SkillDefinition* parent = node.Parent() ? tree.Get(*node.Parent()) : nullptr;
        const bool learned = Learned(node.Id());
        if (learned && parent != nullptr && parent->Branch() != node.Branch()) {
            continue;
        }
        const Color& accent = BranchAccents.at(static_cast<std::size_t>(std::clamp(node.Branch(), 0, 6)));
        Color color = learned
                          ? Palette::Brass
                          : Color::Lerp(Palette::Ink, accent, _progress->IsSkillDiscovered(node.Id()) ? 0.78f : 0.48f);
        const Vector2 to = _view.SkillScreenPosition(node.Id());
        const float radius = _view.TreeNodeRadius(node);
        if (parent == nullptr) {
            const float top = _view.TreeColumnRect(std::clamp(node.Branch(), 0, 6)).y + 34.0f;
            SkillLink({to.x, top}, {to.x, to.y - radius}, color, learned ? 3.5f : 2.0f);
            continue;
        }
        const bool highlighted = target && (node.Id() == *target || onRoute(node.Id())) && onRoute(parent->Id());
        if (highlighted) {
            color = VaultTheme::Requirement;
        }
        const Vector2 from = _view.SkillScreenPosition(parent->Id());
        const float length = engine::Vec2::Distance(from, to);
        if (length <= 0.0f) {
            continue;
        }
        const Vector2 direction = (to - from) / length;
        const Vector2 a = from + direction * _view.TreeNodeRadius(*parent);
        const Vector2 b = to - direction * radius;
        if (!SkillLinkOnScreen(a, b, 4.0f)) {
            continue;
        }
        if (learned || highlighted) {
            SkillLink(a, b, color, 3.5f);
            continue;
        }
        const float span = engine::Vec2::Distance(a, b);
        for (float start = 0.0f; start < span; start += 10.0f) {
            SkillLink(a + direction * start, a + direction * std::min(start + 6.0f, span), color, 2.5f);
        }
    }
    for (const SkillDefinition& node : tree.All()) {
        const bool learned = Learned(node.Id());
        const bool discovered = _progress->IsSkillDiscovered(node.Id());
        for (const SkillId required : node.Requires()) {
            const SkillDefinition* other = tree.Get(required);
            if (other == nullptr || !discovered || !_progress->IsSkillDiscovered(required) ||
                (learned && other->Branch() != node.Branch())) {
                continue;
            }
            const bool routed = target && (node.Id() == *target || onRoute(node.Id())) && onRoute(required);
            const Color color = learned ? Palette::Brass : routed ? VaultTheme::Requirement : Palette::Teal;
            SkillLink(_view.SkillScreenPosition(node.Id()), _view.SkillScreenPosition(required), color, 2.0f);
        }
        for (const SkillId joined : node.Connections()) {
            const SkillDefinition* other = tree.Get(joined);
            if (other == nullptr || ToInt(joined) <= ToInt(node.Id()) || !discovered ||
                !_progress->IsSkillDiscovered(joined)) {
                continue;
            }
            const bool bothLearned = learned && Learned(joined);
            if (other->Branch() != node.Branch() && bothLearned) {
                continue;
            }
            SkillLink(_view.SkillScreenPosition(node.Id()), _view.SkillScreenPosition(joined),
                      bothLearned ? Palette::Brass : Palette::Teal, 2.0f);
        }
    }
}

void ProficiencyTreeScreen::DrawStartingVault() {
    const Vector2 c = _view.StartingVaultPosition();
    const float r = _view.StartingVaultRadius();
    ProficiencyTreeDisc::Square(c, r + 3.0f, 5.0f, Palette::Ink);
    ProficiencyTreeDisc::Square(c, r, 3.0f, Palette::Brass);
    ProficiencyTreeDisc::Square(c, r - 2.0f, 2.0f, Palette::Paper);
    const float dial = 0.48f * r;
    ProficiencyTreeDisc::Square(c, dial, dial, VaultTheme::GoldLight);
    ProficiencyTreeDisc::Square(c, dial - 2.0f, dial - 2.0f, Palette::Ink);
    for (const float degrees : {-90.0f, 30.0f, 150.0f}) {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        SkillLink(c, c + Vector2{std::cos(radians), std::sin(radians)} * (dial - 1.0f), VaultTheme::GoldLight, 2.0f);
    }
    VaultUI::Fill(Rect{c.x - r - 1.0f, c.y - 0.65f * r, 4.0f, 0.4f * r}, VaultTheme::GoldLight, 1.0f);
    VaultUI::Fill(Rect{c.x - r - 1.0f, c.y + 0.25f * r, 4.0f, 0.4f * r}, VaultTheme::GoldLight, 1.0f);
}

void ProficiencyTreeScreen::DrawInputBar() {
    const float y = _height - 34.0f;
    VaultUI::Fill(Rect{0.0f, y, _width, 34.0f}, Palette::Ink);
    const InputEntry entries[] = {
        {28.0f, 120.0f, "tree_learn", "Learn"},
        {158.0f, 150.0f, "navigate", "Navigate"},
        {318.0f, 150.0f, "tree_pin", "Pin upgrade"},
        {478.0f, 160.0f, "menu_focus", _chromeFocus ? "Menu / tree" : "Menu"},
        {648.0f, 180.0f, "tree_prerequisite", "Prerequisite"},
        {838.0f, 160.0f, "detail_scroll", "Scroll details"},
    };
    const std::size_t shown = GameInput::UsesController() ? std::size(entries) : std::size(entries) - 1;
    for (std::size_t i = 0; i < shown; ++i) {
        const InputEntry& entry = entries[i];
        InputPrompts::Draw(Rect{entry.x, y, 36.0f, 34.0f}, entry.key);
        LocalizedGUI::Label(Rect{entry.x + 42.0f, y, entry.width - 42.0f, 32.0f}, entry.label, _treeInputStyle);
    }
}

void ProficiencyTreeScreen::DrawMobileTreeActions() {
    const auto& flags = _screens.State();
    if (_progress == nullptr || !flags.upgradeTreeOpen || flags.proficiencyStatsOpen ||
        !_progress->SkillTree().IsVault()) {
        return;
    }
    EnsureStyles();
    VaultTheme::DrawPanel(_view.MobileTreeToolbarRect(), VaultTheme::Gold, false);
    static constexpr std::array<const char*, 6> MobileTreeLabels{"习得",     "固定快购", "查看前置",
                                                                 "复位视图", "缩小",     "放大"};
    for (int i = 0; i < 6; ++i) {
        const bool enabled = i >= 3 || _selected.has_value();
        if (!HudDrawing::Button(_view.MobileTreeButtonRect(i), MobileTreeLabels.at(static_cast<std::size_t>(i)),
                                VaultUI::Button(), enabled)) {
            continue;
        }
        switch (i) {
        case 0:
            TryLearnSelectedSkill(*_selected);
            break;
        case 1:
            _progress->SelectQuickBuy(*_selected);
            break;
        case 2:
            if (const std::optional<SkillId> missing = _progress->MissingPrerequisite(*_selected)) {
                InspectTreePrerequisite(*missing);
            }
            break;
        case 3:
            ResetAndFit();
            break;
        default:
            MobileTreeGesture({0.0f, 0.0f}, i == 4 ? 0.8f : 1.25f, static_cast<float>(engine::Window::Width()),
                              static_cast<float>(engine::Window::Height()));
            break;
        }
    }
}

void ProficiencyTreeScreen::DrawQuickBuyLabel() {
    const std::optional<SkillId> pinned = _progress->PinnedSkill();
    const SkillDefinition* skill = pinned ? _progress->SkillTree().Get(*pinned) : nullptr;
    if (skill == nullptr) {
        return;
    }
    // The first place beside the node (above, below, the sides, the corners) that no ring or halo reaches inside
    // the viewport; where the tree is too dense for any, above it. Drawn after every node, on a dark plate, so no
    // node is ever drawn over it.
    const Vector2 centre = _view.SkillScreenPosition(skill->Id());
    const float radius = _view.TreeNodeRadius(*skill);
    const float width = LocalizedGUI::Size(_skillStateStyle, "QUICK BUY").x + 12.0f;
    constexpr float Height = 22.0f;
    constexpr float Halo = 6.0f;
    const float gap = radius + Halo;
    const float above = centre.y - gap - Height;
    const float below = centre.y + gap;
    const std::array<Rect, 8> places{{
        {centre.x - width / 2.0f, above, width, Height},
        {centre.x - width / 2.0f, below, width, Height},
        {centre.x - gap - width, centre.y - Height / 2.0f, width, Height},
        {centre.x + gap, centre.y - Height / 2.0f, width, Height},
        {centre.x - gap - width, above, width, Height},
        {centre.x + gap, above, width, Height},
        {centre.x - gap - width, below, width, Height},
        {centre.x + gap, below, width, Height},
    }};
    const Rect viewport = _view.TreeViewport();
    const auto clear = [this, &viewport](const Rect& place) {
        if (place.XMin() < viewport.XMin() || place.XMax() > viewport.XMax() || place.YMin() < viewport.YMin() ||
            place.YMax() > viewport.YMax()) {
            return false;
        }
        for (const SkillDefinition& node : _progress->SkillTree().All()) {
            const Vector2 at = _view.SkillScreenPosition(node.Id());
            const Vector2 nearest{std::clamp(at.x, place.XMin(), place.XMax()),
                                  std::clamp(at.y, place.YMin(), place.YMax())};
            // Half a unit of slack: the places beside the pinned node touch its halo exactly.
            if (engine::Vec2::Distance(at, nearest) < _view.TreeNodeRadius(node) + Halo - 0.5f) {
                return false;
            }
        }
        return true;
    };
    const auto free = std::find_if(places.begin(), places.end(), clear);
    const Rect place = free != places.end() ? *free : places.front();
    engine::Color plate = VaultTheme::Ink;
    plate.a = 0.85f;
    VaultUI::Fill(place, plate, 4.0f);
    _skillStateStyle.normal.textColor = VaultTheme::GoldLight;
    LocalizedGUI::Label(place, "QUICK BUY", _skillStateStyle);
}

} // namespace velmora
