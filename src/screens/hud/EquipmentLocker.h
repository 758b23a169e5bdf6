#pragma once

#include "screens/hud/EquipmentLockerFrame.h"

#include "progression/ItemId.h"
#include "progression/ToolId.h"

#include "engine/gui/GUIStyle.h"
#include "engine/math/Vector.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class GameProgressManager;
class HudScreenState;
class ItemDefinition;
class ToolController;

/// The equipment locker ("Your personal locker") of the phone: the run's owned tools as cards, an inspect column
/// with the chosen tool's numbers after skills, and equipping by button, double-click or a drag onto the equipped
/// slot. It draws in its own frame fitted to the screen rather than on the display's canvas. Main thread only;
/// drawing runs inside the interface pass.
class EquipmentLocker {
public:
    /// `denied` flashes the shortcut slot of a tool the run does not own.
    EquipmentLocker(HudScreenState& screens, std::function<void(ToolId)> denied);

    void Bind(GameProgressManager* progress, ToolController* tools) {
        _progress = progress;
        _tools = tools;
    }

    /// The locker over a `width` × `height` canvas drawn through the display's scale; a first draw after it opened
    /// inspects the equipped tool, forgets the last click and scrolls to the top.
    void Draw(float width, float height);
    /// Equips an owned, non-passive item; an unowned one gives the error sound and the slot flash. True when its
    /// tool is now in hand.
    bool EquipInventoryItem(ItemId id);
    /// Equips the inspected item (the phone's equip gesture).
    void EquipSelection();
    /// Drops the drag in progress.
    void DropDrag();

    /// The owned, non-passive items in catalog order.
    std::vector<const ItemDefinition*> VisibleItems() const;
    /// The locker's frame at the last draw.
    const EquipmentLockerFrame& Frame() const { return _frame; }
    ItemId Inspected() const { return _inspected; }
    bool Dragging() const { return _dragging; }

private:
    /// The stats text of a tool row after skills for the inspect column.
    static std::string StatsText(const ItemDefinition& item, const GameProgressManager& progress,
                                 const ToolController& tools);
    void Open();
    void DrawHeader();
    void DrawGrid(const std::vector<const ItemDefinition*>& items);
    void DrawCard(const ItemDefinition& item, const engine::Rect& rect);
    void DrawInspect();
    void DrawEquippedSlot();
    void HandleDrag();
    ToolId Equipped() const;

    HudScreenState& _screens;
    std::function<void(ToolId)> _denied;
    GameProgressManager* _progress = nullptr;
    ToolController* _tools = nullptr;
    EquipmentLockerFrame _frame;
    int _lastDrawFrame = -2;

    ItemId _inspected = ItemId::Hands;
    std::optional<ItemId> _lastClicked;
    std::optional<ItemId> _dragItem;
    bool _dragging = false;
    engine::Vector2 _dragStart{0.0f, 0.0f};
    engine::Vector2 _pointer{0.0f, 0.0f};
    engine::Vector2 _gridScroll{0.0f, 0.0f};
    engine::Vector2 _detailScroll{0.0f, 0.0f};
    std::optional<ItemId> _detailScrollItem;
    std::optional<engine::gui::GUIStyle> _descriptionStyle;
};

} // namespace velmora
