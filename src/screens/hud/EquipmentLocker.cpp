#include "screens/hud/EquipmentLocker.h"

#include "screens/hud/HudDrawing.h"
#include "screens/hud/HudScreenState.h"
#include "screens/menu/ThemedScrollView.h"

#include "presentation/audio/MenuAudio.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/text/LocalizedNumbers.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "progression/ItemCatalog.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"
#include "tools/ToolController.h"

#include "engine/core/Time.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/io/InvariantFormat.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace velmora {

using engine::Rect;
using engine::Vector2;
using engine::gui::Event;
using engine::gui::EventType;
using engine::gui::GUI;
namespace Invariant = engine::Invariant;

namespace {

constexpr float DragSlop = 5.0f;

ToolId ToolOf(ItemId id) {
    return static_cast<ToolId>(static_cast<std::int32_t>(id));
}

ItemId ItemOf(ToolId id) {
    return static_cast<ItemId>(static_cast<std::int32_t>(id));
}

Event* CurrentPress(const Rect& rect) {
    Event* event = Event::Current();
    if (event == nullptr || event->Type() != EventType::MouseDown || event->Button() != 0 ||
        !rect.Contains(event->MousePosition())) {
        return nullptr;
    }
    return event;
}

std::string ScoopText(const ItemDefinition& item, const ToolDefinition& row, const GameProgressManager& progress) {
    const bool held = row.UsesContinuousInput();
    const std::string rate =
        held ? Invariant::Format("{0:0.#} coins/sec", static_cast<float>(row.strength) / row.interval)
             : Invariant::Format("{0} coins/click", row.strength);
    std::string text = Invariant::Format("{0}    /    {1:0.#}m reach\n{2} left mouse to collect", rate, row.reach,
                                         held ? "Hold" : "Click");
    if (progress.Tools().FlowStateUnlocked()) {
        const auto percent =
            static_cast<int>(std::nearbyint(2000.0f * progress.Tools().CurrentHandRhythmSpeedPerStack()));
        text += Invariant::Format("\nGlobal momentum: up to +{0}% tool speed.", percent);
    }
    if (progress.Tools().HeavyStrikeUnlocked()) {
        text += "\nHeavy strikes can trigger with this tool.";
    }
    if (progress.Tools().StaticDischargeUnlocked()) {
        text += "\nChain lightning can trigger with this tool.";
    }
    if (item.Id() == ItemId::Hands && progress.Tools().TwoHandedTechniqueUnlocked()) {
        text += Invariant::Format(
            "\nHold right mouse on gold, then release in the sweet spot: two-handed grip. Up to {0:N0} coins; {1:0.##} "
            "m "
            "grip radius, limited by reachable gold and bag space; {2:0.#}s cooldown; {3:0.#}s after a miss. Both "
            "cooldowns shorten with purchased pickup speed (up to 33%); Flow speed does not affect them.",
            progress.Tools().TwoHandedCoinBudget(row, progress.Tools().MasterGripBonusLevel()),
            progress.Tools().TwoHandedPickupRadius(), progress.Tools().TwoHandedCooldown(),
            progress.Tools().TwoHandedFumbleCooldown());
    } else if (item.Id() == ItemId::Shovel) {
        if (progress.Tools().JackhammerUnlocked()) {
            text += "\nHold right mouse: Jackhammer.";
        } else if (progress.Tools().PowerScoopUnlocked()) {
            text += Invariant::Format("\nHold right mouse {0:0.##}s, then release: power scoop.",
                                      progress.Tools().PowerScoopChargeTime());
        }
    } else if (item.Id() == ItemId::Magnet && progress.Tools().MagnetPulseUnlocked()) {
        text += "\nRight mouse: pulse around the point you aim at.";
    }
    return text;
}

} // namespace

EquipmentLocker::EquipmentLocker(HudScreenState& screens, std::function<void(ToolId)> denied)
    : _screens(screens), _denied(std::move(denied)) {}

std::vector<const ItemDefinition*> EquipmentLocker::VisibleItems() const {
    std::vector<const ItemDefinition*> items;
    if (_progress == nullptr) {
        return items;
    }
    for (const ItemDefinition& item : ItemCatalog::All()) {
        if (_progress->OwnsItem(item.Id()) && !item.IsPassive()) {
            items.push_back(&item);
        }
    }
    return items;
}

ToolId EquipmentLocker::Equipped() const {
    return _tools != nullptr ? _tools->CurrentTool().id : ToolId::Hands;
}

std::string EquipmentLocker::StatsText(const ItemDefinition& item, const GameProgressManager& progress,
                                       const ToolController& tools) {
    const ToolDefinition row = tools.GetEffectiveTool(ToolOf(item.Id()));
    switch (item.Pattern()) {
    case CollectorPattern::Grenade:
        return Invariant::Format("{0:N0} trap capacity / {1:0.#}m radius\nG works with any tool equipped", row.strength,
                                 row.radius);
    case CollectorPattern::Chain:
        return Invariant::Format("{0:N0} coins per pulse / 4s field\nTwo clicks to place the endpoints", row.strength);
    case CollectorPattern::Prism:
        return Invariant::Format("Up to {0:N0} coins after four bounces\nExplodes on gold or contact five",
                                 row.strength);
    case CollectorPattern::ChargeMagnet:
        return Invariant::Format("Up to {0:N0} coins on release\n{1:0.##}s to fully charge", row.strength,
                                 row.interval);
    case CollectorPattern::PocketBank:
        return Invariant::Format("Up to {0:N0} coins/sec directly banked\n{1:0.#}m radius / Hold F nearby to relocate",
                                 row.strength, row.radius);
    case CollectorPattern::Translocator:
        return Invariant::Format("Up to {0:N0} directly banked / 2s channel\nMovement interrupts transmission",
                                 row.strength);
    case CollectorPattern::Scoop:
        return ScoopText(item, row, progress);
    default:
        return Invariant::Format("Up to {0:N0} coins/use / {1:0.#}m\n{2:0.##}s between uses", row.strength, row.reach,
                                 row.interval);
    }
}

void EquipmentLocker::Open() {
    _inspected = ItemOf(_progress->EquippedTool());
    _lastClicked.reset();
    _gridScroll = {0.0f, 0.0f};
    DropDrag();
}

void EquipmentLocker::DropDrag() {
    _dragItem.reset();
    _dragging = false;
}

bool EquipmentLocker::EquipInventoryItem(ItemId id) {
    const ItemDefinition* item = ItemCatalog::Get(id);
    if (item == nullptr || item->IsPassive() || _progress == nullptr || _tools == nullptr) {
        return false;
    }
    if (!_progress->OwnsItem(id)) {
        MenuAudio::Error();
        if (_denied) {
            _denied(ToolOf(id));
        }
        return false;
    }
    _tools->Select(ToolOf(id));
    return Equipped() == ToolOf(id);
}

void EquipmentLocker::EquipSelection() {
    if (_screens.State().inventoryOpen) {
        EquipInventoryItem(_inspected);
    }
}

void EquipmentLocker::Draw(float width, float height) {
    if (_progress == nullptr) {
        return;
    }
    VaultUI::Ensure();
    if (!_descriptionStyle) {
        _descriptionStyle = VaultUI::Small();
        _descriptionStyle->fontSize = 15;
        _descriptionStyle->alignment = engine::gui::TextAnchor::UpperLeft;
        _descriptionStyle->wordWrap = true;
    }
    const int frame = engine::Time::frameCount();
    if (frame - _lastDrawFrame > 1) {
        Open();
    }
    _lastDrawFrame = frame;

    const engine::Matrix4x4 previous = GUI::matrix();
    const float hudScale = previous[0][0];
    const float screenWidth = width * hudScale;
    const float screenHeight = height * hudScale;
    const std::vector<const ItemDefinition*> items = VisibleItems();
    _frame = EquipmentLockerFrame::For(items.size(), screenWidth, screenHeight);
    GUI::setMatrix(engine::Matrix4x4{1.0f});
    VaultUI::Fill(Rect{0.0f, 0.0f, screenWidth, screenHeight}, VaultTheme::Overlay);
    engine::Matrix4x4 panel =
        glm::translate(engine::Matrix4x4{1.0f}, engine::Vector3{_frame.corner.x, _frame.corner.y, 0.0f});
    GUI::setMatrix(glm::scale(panel, engine::Vector3{_frame.scale, _frame.scale, 1.0f}));
    if (const Event* event = Event::Current()) {
        _pointer = event->MousePosition();
    }

    DrawHeader();
    DrawGrid(items);
    DrawInspect();
    DrawEquippedSlot();
    HandleDrag();
    GUI::setMatrix(previous);
}

void EquipmentLocker::DrawHeader() {
    const float W = _frame.panel.x;
    const float R = _frame.InspectLeft();
    VaultUI::Panel(Rect{0.0f, 0.0f, W, _frame.panel.y}, true);
    VaultUI::Coin(Rect{28.0f, 28.0f, 38.0f, 38.0f});
    LocalizedGUI::Label(Rect{82.0f, 18.0f, 590.0f, 24.0f}, "Your personal locker", VaultUI::Small());
    LocalizedGUI::Label(Rect{80.0f, 42.0f, 590.0f, 45.0f}, "Your equipment", VaultUI::Title());
    LocalizedGUI::Label(Rect{R + 24.0f, 24.0f, 150.0f, 24.0f}, "BANKED GOLD", VaultUI::Caption());
    engine::gui::GUI::Label(
        Rect{R + 24.0f, 49.0f, 145.0f, 34.0f},
        engine::gui::GUIContent(LocalizedNumbers::Localize(Invariant::Format("{0:N0}", _progress->Money()))),
        VaultUI::Heading());
    if (HudDrawing::Button(Rect{W - 158.0f, 30.0f, 130.0f, 42.0f}, "Close", VaultUI::Button())) {
        _screens.CloseLocker();
    }
    VaultUI::Rule(28.0f, 99.0f, W - 56.0f);
    if (HudDrawing::Button(Rect{28.0f, 116.0f, 120.0f, 40.0f}, "Tools", VaultUI::Button())) {
        DropDrag();
        _lastClicked.reset();
        _gridScroll = {0.0f, 0.0f};
    }
    VaultUI::Fill(Rect{28.0f, 154.0f, 120.0f, 2.0f}, VaultUI::Gold);
}

void EquipmentLocker::DrawGrid(const std::vector<const ItemDefinition*>& items) {
    const float R = _frame.InspectLeft();
    const float H = _frame.panel.y;
    if (std::none_of(items.begin(), items.end(),
                     [this](const ItemDefinition* item) { return item->Id() == _inspected; })) {
        _inspected = items.empty() ? ItemId::Hands : items.front()->Id();
    }
    LocalizedGUI::Label(
        Rect{28.0f, 166.0f, 610.0f, 25.0f},
        Invariant::Format("{0} OWNED  /  {1}", static_cast<int>(items.size()), "DOUBLE-CLICK A TOOL TO EQUIP"),
        VaultUI::Small());
    const Rect view{28.0f, 203.0f, R - 56.0f, H - 294.0f};
    const auto rows = static_cast<float>((items.size() + static_cast<std::size_t>(_frame.columns) - 1) /
                                         static_cast<std::size_t>(_frame.columns));
    {
        ThemedScrollView scroll(VaultUI::Theme(), view, _gridScroll, R - 76.0f,
                                std::max(view.height - 2.0f, 150.0f * rows));
        for (std::size_t k = 0; k < items.size(); ++k) {
            DrawCard(*items[k], _frame.Card(k));
        }
    }
    if (items.empty()) {
        LocalizedGUI::Label(Rect{48.0f, 280.0f, R - 76.0f, 56.0f}, "Your first tool is waiting.", VaultUI::Heading());
        LocalizedGUI::Label(Rect{48.0f, 350.0f, R - 76.0f, 100.0f},
                            "Unlock the shovel or magnet in the proficiencies [Q].\nBag, movement and deposit upgrades "
                            "apply automatically.",
                            VaultUI::Body());
    }
    LocalizedGUI::Label(Rect{28.0f, H - 74.0f, R - 56.0f, 48.0f}, "Click to inspect · Double-click to equip",
                        VaultUI::Small());
}

void EquipmentLocker::DrawCard(const ItemDefinition& item, const Rect& rect) {
    const bool equipped = ToolOf(item.Id()) == Equipped();
    const bool selected = item.Id() == _inspected;
    const Event* current = Event::Current();
    const bool hovered = current != nullptr && rect.Contains(current->MousePosition());
    VaultUI::Theme().Selection(rect, equipped ? VaultUI::Gold : VaultUI::Cream, selected || equipped, hovered);
    VaultUI::Icon(Rect{rect.x + 36.0f, rect.y + 8.0f, 118.0f, 83.0f}, item.Id());
    LocalizedGUI::Label(Rect{rect.x + 10.0f, rect.y + 94.0f, 170.0f, 25.0f}, VaultUI::Name(item), VaultUI::Body());
    if (equipped) {
        LocalizedGUI::Label(Rect{rect.x + 10.0f, rect.y + 117.0f, 170.0f, 18.0f}, "EQUIPPED", VaultUI::Caption());
    }
    Event* press = CurrentPress(rect);
    if (press == nullptr) {
        return;
    }
    _inspected = item.Id();
    if (press->ClickCount() == 2 && _lastClicked == item.Id()) {
        EquipInventoryItem(item.Id());
        _lastClicked.reset();
        DropDrag();
    } else {
        _lastClicked = item.Id();
        _dragItem = item.Id();
        _dragging = false;
        _dragStart = press->ScreenPosition();
    }
    press->Use();
}

void EquipmentLocker::DrawInspect() {
    const float R = _frame.InspectLeft();
    const float H = _frame.panel.y;
    const ItemDefinition* item = ItemCatalog::Get(_inspected);
    GUI::Box(Rect{R, 116.0f, 332.0f, H - 252.0f}, engine::gui::GUIContent(), VaultUI::Theme().PanelStyle());
    if (item == nullptr) {
        return;
    }
    VaultUI::Icon(Rect{R + 105.0f, 126.0f, 122.0f, 110.0f}, item->Id());
    LocalizedGUI::Label(Rect{R + 20.0f, 239.0f, 292.0f, 34.0f}, VaultUI::Name(*item), VaultUI::Heading());
    if (_detailScrollItem != item->Id()) {
        _detailScrollItem = item->Id();
        _detailScroll = {0.0f, 0.0f};
    }
    const std::string stats = _tools != nullptr ? StatsText(*item, *_progress, *_tools) : std::string();
    const float description = LocalizedGUI::Height(*_descriptionStyle, item->Description(), 270.0f);
    const float statsHeight = LocalizedGUI::Height(*_descriptionStyle, stats, 270.0f);
    {
        ThemedScrollView scroll(VaultUI::Theme(), Rect{R + 20.0f, 279.0f, 292.0f, H - 487.0f}, _detailScroll, 270.0f,
                                description + 24.0f + statsHeight);
        LocalizedGUI::Label(Rect{0.0f, 0.0f, 270.0f, description}, item->Description(), *_descriptionStyle);
        VaultUI::Rule(0.0f, description + 11.0f, 270.0f);
        LocalizedGUI::Label(Rect{0.0f, description + 24.0f, 270.0f, statsHeight}, stats, *_descriptionStyle);
    }
    const Rect button{R + 20.0f, H - 196.0f, 292.0f, 36.0f};
    if (ToolOf(item->Id()) != Equipped()) {
        if (VaultUI::ActionButton(button, "Equip tool", VaultUI::Theme().CompactPrimary(), false)) {
            EquipInventoryItem(item->Id());
        }
    } else {
        HudDrawing::Button(button, "Equipped", VaultUI::Button(), false);
    }
}

void EquipmentLocker::DrawEquippedSlot() {
    const Rect slot = _frame.EquippedSlot();
    const bool target = _dragItem.has_value() && slot.Contains(_pointer);
    if (target) {
        VaultTheme::DrawPanel(slot, VaultUI::Gold, true);
    } else {
        VaultUI::Panel(slot);
    }
    LocalizedGUI::Label(Rect{slot.x + 20.0f, slot.y + 10.0f, 292.0f, 22.0f}, "CURRENTLY EQUIPPED", VaultUI::Caption());
    const ItemId equipped = ItemOf(Equipped());
    VaultUI::Icon(Rect{slot.x + 20.0f, slot.y + 38.0f, 36.0f, 36.0f}, equipped);
    if (const ItemDefinition* item = ItemCatalog::Get(equipped)) {
        LocalizedGUI::Label(Rect{slot.x + 70.0f, slot.y + 31.0f, 242.0f, 30.0f}, VaultUI::Name(*item), VaultUI::Body());
    }
    LocalizedGUI::Label(Rect{slot.x + 70.0f, slot.y + 60.0f, 242.0f, 26.0f},
                        _dragging ? "Release to equip" : "Drop a tool here to equip", VaultUI::Small());
}

void EquipmentLocker::HandleDrag() {
    if (!_dragItem) {
        return;
    }
    Event* event = Event::Current();
    if (event == nullptr) {
        return;
    }
    if (event->Type() == EventType::MouseDrag) {
        if (!_dragging && engine::Vec2::Distance(event->ScreenPosition(), _dragStart) > DragSlop) {
            _dragging = true;
            _lastClicked.reset();
            event->Use();
        }
    }
    if (_dragging) {
        const Rect ghost{_pointer.x + 14.0f, _pointer.y + 14.0f, 72.0f, 72.0f};
        VaultTheme::DrawPanel(ghost, VaultUI::Gold, true);
        VaultUI::Icon(Rect{ghost.x + 8.0f, ghost.y + 8.0f, 56.0f, 56.0f}, *_dragItem);
    }
    if (event->RawType() == EventType::MouseUp && event->Button() == 0) {
        if (_dragging && _frame.EquippedSlot().Contains(event->MousePosition())) {
            EquipInventoryItem(*_dragItem);
        }
        DropDrag();
        event->Use();
    }
}

} // namespace velmora
