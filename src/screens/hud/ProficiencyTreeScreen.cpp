#include "screens/hud/ProficiencyTreeScreen.h"

#include "screens/hud/HudScreenState.h"
#include "screens/hud/ProficiencyStatsPage.h"

#include "input/GameInput.h"
#include "input/touch/MobileControls.h"
#include "presentation/audio/MenuAudio.h"
#include "progression/SkillCatalog.h"
#include "run/GameProgressManager.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/Event.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace velmora {

using engine::Vector2;
using engine::gui::Event;
using engine::gui::EventType;

namespace {

constexpr float ClickSlop = 5.0f;

bool IsPress(const Event& event) {
    return event.Type() == EventType::MouseDown;
}

bool IsDrag(const Event& event) {
    return event.Type() == EventType::MouseDrag;
}

// The pointer's movement of this frame in pixels.
Vector2 MouseDelta() {
    const engine::InputDevice* mouse = engine::InputSystem::CurrentMouse();
    return mouse != nullptr ? mouse->Control("delta").ReadVector2() : Vector2{0.0f, 0.0f};
}

} // namespace

const std::array<engine::Color, 7> ProficiencyTreeScreen::BranchAccents{{
    {0.91f, 0.72f, 0.38f, 1.0f},
    {0.73f, 0.79f, 0.50f, 1.0f},
    {0.54f, 0.76f, 0.80f, 1.0f},
    {0.56f, 0.79f, 0.66f, 1.0f},
    {0.92f, 0.55f, 0.35f, 1.0f},
    {0.42f, 0.78f, 0.92f, 1.0f},
    {0.66f, 0.65f, 0.88f, 1.0f},
}};

ProficiencyTreeScreen::ProficiencyTreeScreen(HudScreenState& screens, ProficiencyIconCache& icons,
                                             ProficiencyStatsPage& stats)
    : _screens(screens), _icons(icons), _stats(stats) {}

bool ProficiencyTreeScreen::Repainting() {
    const Event* event = Event::Current();
    return event != nullptr && event->Type() == EventType::Repaint;
}

bool ProficiencyTreeScreen::FinalBuild() const {
    return !_screens.State().upgradeTreeOpen && _screens.State().finalBuildTreeOpen;
}

bool ProficiencyTreeScreen::Phone() const {
    return engine::Application::IsMobilePlatform();
}

bool ProficiencyTreeScreen::Learned(SkillId id) const {
    return _progress != nullptr && _progress->HasSkill(id);
}

bool ProficiencyTreeScreen::ParentLearned(const SkillDefinition& skill) const {
    return !skill.Parent() || Learned(*skill.Parent());
}

float ProficiencyTreeScreen::Denial(SkillId id, double now) const {
    const auto found = _deniedUntil.find(id);
    if (found == _deniedUntil.end() || Learned(id)) {
        return 0.0f;
    }
    return std::clamp(static_cast<float>((found->second - now) / DenialSeconds), 0.0f, 1.0f);
}

void ProficiencyTreeScreen::ResetAndFit() {
    _view.Reset();
    _selected.reset();
    _hovered.reset();
    _pressed.reset();
    _sounded.reset();
    _deniedUntil.clear();
    _pointerDown = false;
    _dragging = false;
    _navigationSelection = false;
    _tooltipAnchored = false;
    _hasHoverPointer = false;
    _chromeFocus = false;
    _tooltipRect = {};
    _view.SetCanvas(_width, _height, Phone());
    if (_progress != nullptr && _progress->SkillTree().IsVault()) {
        _view.Fit(_progress->SkillTree());
    }
}

void ProficiencyTreeScreen::ToggleBuildStats() {
    auto& flags = _screens.Edit();
    if (flags.proficiencyStatsOpen) {
        flags.proficiencyStatsOpen = false;
        return;
    }
    _stats.Invalidate();
    flags.proficiencyStatsOpen = true;
    flags.finalBuildTreeOpen = false;
}

void ProficiencyTreeScreen::OnSkillLearned(SkillId id) {
    _animated = id;
    _learnedAt = engine::Time::realtimeSinceStartup();
}

void ProficiencyTreeScreen::TryLearnSelectedSkill(SkillId id) {
    if (_progress == nullptr || FinalBuild() || _progress->HasSkill(id)) {
        return;
    }
    if (_progress->TryLearnSkill(id)) {
        MenuAudio::Click();
        return;
    }
    _deniedUntil[id] = engine::Time::unscaledTime() + DenialSeconds;
    MenuAudio::Error();
}

void ProficiencyTreeScreen::InspectTreePrerequisite(SkillId id) {
    if (_tooltipRect.width > 0.0f) {
        _tooltipAnchor = _tooltipRect;
        _tooltipAnchored = true;
    }
    _selected = id;
    _navigationSelection = true;
    _hovered.reset();
    ClearPress();
}

void ProficiencyTreeScreen::ClearPress() {
    _pointerDown = false;
    _dragging = false;
    _pressed.reset();
}

void ProficiencyTreeScreen::SelectByNavigation(std::optional<SkillId> id) {
    _selected = id;
    _hovered.reset();
    _navigationSelection = true;
    _tooltipAnchored = false;
    _tooltipRect = {};
}

void ProficiencyTreeScreen::Navigate() {
    if (_progress == nullptr) {
        return;
    }
    if (!_progress->SkillTree().IsVault()) {
        _chromeFocus = true;
        return;
    }
    if (_screens.State().proficiencyStatsOpen) {
        return;
    }
    const bool controller = GameInput::UsesController();
    if (GameInput::Pressed("MenuFocus")) {
        _chromeFocus = !_chromeFocus;
    }
    if (GameInput::Pressed("TreeFocus")) {
        _chromeFocus = false;
    }
    if (!controller && engine::Vec2::SqrMagnitude(MouseDelta()) >= 4.0f) {
        _chromeFocus = false;
    }
    if (_chromeFocus) {
        return;
    }
    if (GameInput::Pressed("ResetTree")) {
        ResetAndFit();
        return;
    }
    if (controller) {
        _hovered.reset();
        if (!_selected) {
            _selected = SkillCatalog::RootId(0);
        }
        _navigationSelection = true;
    }
    if (GameInput::Pressed("Submit") && _selected) {
        TryLearnSelectedSkill(*_selected);
    }
    if (GameInput::Pressed("Pin") && !GameInput::PerformedWithMouse("Pin") && _selected && !FinalBuild()) {
        _progress->SelectQuickBuy(*_selected);
    }
    if (GameInput::Pressed("Prerequisite") && _selected) {
        if (const std::optional<SkillId> missing = _progress->MissingPrerequisite(*_selected)) {
            InspectTreePrerequisite(*missing);
        }
    }
    const Vector2 pulse = GameInput::NavigationPulse();
    if (pulse.x == 0.0f && pulse.y == 0.0f) {
        return;
    }
    std::optional<SkillId> winner = _view.DirectionalPick(pulse, _selected);
    if (!winner) {
        return;
    }
    for (int step = GameInput::NavigationSteps(); step > 1; --step) {
        winner = _view.DirectionalPick(pulse, winner).value_or(*winner);
    }
    if (winner != _selected) {
        MenuAudio::HoverSound();
    }
    SelectByNavigation(winner);
}

void ProficiencyTreeScreen::UpdateTreeHover(const Event& event) {
    if (Phone() || GameInput::UsesController()) {
        _hovered.reset();
        return;
    }
    const EventType type = event.Type();
    if (type == EventType::Layout) {
        return;
    }
    const bool moveEvent = type == EventType::MouseMove;
    if (_navigationSelection && !GameInput::MouseWasLastInput() && !moveEvent && !IsPress(event) && !IsDrag(event)) {
        return;
    }
    const Vector2 pointer = event.MousePosition();
    const bool pointerMoved = !_hasHoverPointer || engine::Vec2::SqrMagnitude(pointer - _lastHoverPointer) > 0.25f;
    _lastHoverPointer = pointer;
    _hasHoverPointer = true;
    if (!moveEvent && !pointerMoved && !IsDrag(event) && !IsPress(event)) {
        return;
    }
    _hovered.reset();
    // The details panel keeps its node while the pointer rests on it, but never hides the tree: a node under the
    // pointer wins over the panel drawn above it.
    const std::optional<SkillId> under = _dragging ? std::nullopt : _view.SkillAt(pointer);
    if (_selected && _tooltipRect.Contains(pointer) && (!under || under == _selected)) {
        return;
    }
    _navigationSelection = false;
    _tooltipAnchored = false;
    _hovered = under;
    _selected = under;
    if (!_selected) {
        _tooltipRect = {};
    }
}

void ProficiencyTreeScreen::HandleTreePointer(Event& event) {
    const Vector2 pointer = event.MousePosition();
    if (Phone()) {
        const Vector2 screen = event.ScreenPosition();
        const Vector2 fromBottom{screen.x, static_cast<float>(engine::Window::Height()) - screen.y};
        if (MobileControls::GuiPointerConsumed() || MobileControls::TreeGestureCaptured() ||
            MobileControls::IsControlScreenPoint(fromBottom)) {
            return;
        }
    } else if (GameInput::UsesController()) {
        return;
    }
    const bool onPanel = _tooltipRect.Contains(pointer) && !_view.SkillAt(pointer);
    if (!_pointerDown && (onPanel || !_view.TreeViewport().Contains(pointer))) {
        return;
    }
    if (IsPress(event) && GameInput::MatchesMouseButton("Pin", event.Button())) {
        if (const std::optional<SkillId> node = _view.SkillAt(pointer)) {
            _selected = node;
            if (!FinalBuild() && _progress != nullptr) {
                _progress->SelectQuickBuy(*node);
            }
        }
        event.Use();
        return;
    }
    if (event.Type() == EventType::ScrollWheel) {
        event.Use();
        return;
    }
    if (IsPress(event) && (event.Button() == 0 || event.Button() == 2)) {
        HandlePress(event, pointer);
        return;
    }
    if (IsDrag(event) && _pointerDown) {
        if (!_dragging && engine::Vec2::Distance(pointer, _dragStart) > ClickSlop) {
            _dragging = true;
        }
        if (_dragging) {
            if (Phone()) {
                _view.PanBy(pointer - _lastMouse);
            }
            _tooltipRect = {};
            _selected.reset();
            _hovered.reset();
        }
        _lastMouse = pointer;
        event.Use();
        return;
    }
    if (event.RawType() == EventType::MouseUp && _pointerDown && event.Button() == _pointerButton) {
        HandleRelease(event, pointer);
    }
}

void ProficiencyTreeScreen::HandlePress(Event& event, Vector2 pointer) {
    _pointerDown = true;
    _pointerButton = event.Button();
    _dragStart = pointer;
    _lastMouse = pointer;
    _dragging = false;
    _pressed = _view.SkillAt(pointer);
    event.Use();
}

void ProficiencyTreeScreen::HandleRelease(Event& event, Vector2 pointer) {
    if (_pointerButton == 0 && !_dragging && _pressed && engine::Vec2::Distance(pointer, _dragStart) <= ClickSlop &&
        _view.SkillAt(pointer) == _pressed) {
        if (Phone()) {
            _selected = _pressed;
            _navigationSelection = true;
            _tooltipAnchored = false;
        } else {
            TryLearnSelectedSkill(*_pressed);
        }
    }
    ClearPress();
    event.Use();
}

void ProficiencyTreeScreen::MobileTreeGesture(Vector2 pixelPan, float zoomFactor, float screenWidth,
                                              float screenHeight) {
    const auto& flags = _screens.State();
    if (!flags.upgradeTreeOpen || flags.proficiencyStatsOpen) {
        return;
    }
    _view.Gesture(pixelPan, zoomFactor, screenWidth, screenHeight);
    ClearPress();
}

bool ProficiencyTreeScreen::MobileMenuContainsScreenPoint(Vector2 point, float screenWidth, float screenHeight) const {
    const auto& flags = _screens.State();
    if (!flags.upgradeTreeOpen || flags.proficiencyStatsOpen) {
        return false;
    }
    const float scale = std::max(0.01f, std::min(screenWidth / 1120.0f, screenHeight / 800.0f));
    const Vector2 canvas{point.x / scale, (screenHeight - point.y) / scale};
    return _view.MobileTreeToolbarRect().Contains(canvas);
}

} // namespace velmora
