// The touch layer's stored layout, its placement pass and the on-screen layout editor.
#include "input/touch/MobileControls.h"
#include "input/touch/MobilePointer.h"
#include "input/touch/art/NativePixelText.h"
#include "input/touch/art/VaultControlGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/canvas/PointerEventData.h"
#include "engine/gui/canvas/RectTransform.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

using engine::Vector2;

constexpr float NarrowSafeWidth = 1560.0f;
constexpr float NarrowToolButtonY = 146.0f;
constexpr float ResizeStep = 0.05f;
constexpr float PanelBandHalfWidth = 450.0f;
constexpr float PanelBandHeight = 210.0f;
constexpr float PanelBandGap = 10.0f;

const engine::Color RimIdle{0.88f, 0.77f, 0.45f, 0.65f};
const engine::Color RimSelected{0.38f, 0.87f, 0.77f, 0.95f};

/// The editor's names of the controls; any other id keeps its own name.
std::string EditorLabel(std::string_view id) {
    static const std::pair<std::string_view, std::string_view> labels[] = {
        {"Move", "摇杆"},       {"Primary", "使用"},       {"Secondary", "工具技能"}, {"Interact", "存钱 E"},
        {"Jump", "跳跃"},       {"QuickBuy", "快捷购买"},  {"Relocate", "收回"},      {"Grenade", "手雷"},
        {"Overdrive", "超载"},  {"Proficiencies", "技能"}, {"Pause", "暂停"},         {"PreviousTool", "上一件"},
        {"NextTool", "下一件"}, {"Inventory", "装备"},     {"BagDock", "背包"},
    };
    for (const auto& [slot, label] : labels) {
        if (slot == id) {
            return std::string(label);
        }
    }
    return std::string(id);
}

void Store(const MobileLayoutProfile& profile) {
    engine::PlayerPrefs::SetString(MobileControlLayout::PreferenceKey, MobileControlLayout::ToJson(profile));
    engine::PlayerPrefs::Save();
}

Vector2 ScaledSize(const engine::gui::RectTransform& node, float scale) {
    return node.SizeDelta() * scale;
}

} // namespace

Vector2 MobileControls::SafeSize() const {
    const engine::Rect rect = _safeRoot->GetRect();
    return {rect.width, rect.height};
}

const MobileLayoutProfile& MobileControls::CurrentLayout() const {
    return _editing ? _draftLayout : *_savedLayout;
}

MobileControls::LayoutSlot* MobileControls::FindSlot(std::string_view id) {
    const auto found = std::ranges::find(_slots, id, &LayoutSlot::id);
    return found == _slots.end() ? nullptr : &*found;
}

Vector2 MobileControls::SlotShift(const LayoutSlot& slot) const {
    return slot.id == "BagDock" ? Vector2{0.0f, _dockExtra / 2.0f} : Vector2{0.0f};
}

void MobileControls::InitialiseLayouts() {
    ApplySafeArea();
    if (engine::PlayerPrefs::HasKey(MobileControlLayout::PreferenceKey)) {
        _savedLayout =
            MobileControlLayout::Parse(engine::PlayerPrefs::GetString(MobileControlLayout::PreferenceKey), false);
    } else {
        _savedLayout = MobileControlLayout::MigrateLegacy(
            engine::PlayerPrefs::GetString(MobileControlLayout::LegacyPreferenceKey), SafeSize());
        Store(*_savedLayout);
    }
    for (const auto& [id, node] : _controls) {
        if (node->GetGameObject().Parent() != &_worldRoot->GetGameObject()) {
            continue;
        }
        _slots.push_back(
            LayoutSlot{id, EditorLabel(id), node, node->AnchorMin(), node->AnchoredPosition(), node->LocalScale().x});
    }
    _slots.push_back(LayoutSlot{"BagDock", EditorLabel("BagDock"), _toolDock, _toolDock->AnchorMin(),
                                _toolDock->AnchoredPosition(), 1.0f});
    BuildEditor();
    ApplySafeArea();
    ApplyLayouts();
}

void MobileControls::ApplyLayouts() {
    if (!_savedLayout) {
        return;
    }
    const Vector2 area = SafeSize();
    for (const LayoutSlot& slot : _slots) {
        const MobileLayoutEntry* entry = MobileControlLayout::Find(CurrentLayout(), slot.id);
        const float scale = entry != nullptr ? entry->scale : slot.defaultScale;
        Vector2 offset = slot.offset;
        if ((slot.id == "PreviousTool" || slot.id == "NextTool") && area.x < NarrowSafeWidth) {
            offset.y = NarrowToolButtonY;
        }
        const Vector2 centre =
            entry != nullptr ? Vector2{area.x * entry->x, area.y * entry->y} : offset + area * slot.anchor;
        const Vector2 placed =
            MobileControlLayout::ClampCentre(centre + scale * SlotShift(slot), ScaledSize(*slot.rect, scale), area);
        slot.rect->SetAnchors({0.0f, 0.0f});
        slot.rect->SetAnchoredPosition(placed);
        slot.rect->SetLocalScale(Vector2{scale});
        for (NativePixelText* text : slot.rect->GetGameObject().GetComponentsInChildren<NativePixelText>(true)) {
            text->SetVerticesDirty();
        }
    }
}

void MobileControls::BeginEditor() {
    if (_editing) {
        return;
    }
    Clear();
    _draftLayout = MobileControlLayout::Copy(*_savedLayout);
    _selectedSlot = "Move";
    _editing = true;
    _editOwner = MobilePointer::NoOwner;
    _editorShade->GetGameObject().SetActive(true);
    _editorRoot->GetGameObject().SetActive(true);
    ApplyLayouts();
}

void MobileControls::EndEditor(bool save) {
    if (!_editing) {
        return;
    }
    if (save) {
        _savedLayout = MobileControlLayout::Copy(_draftLayout);
        Store(*_savedLayout);
    }
    _editing = false;
    _outerRim->GetGameObject().GetComponent<engine::gui::Graphic>()->SetColor(RimIdle);
    _editOwner = MobilePointer::NoOwner;
    _editorRoot->GetGameObject().SetActive(false);
    _editorShade->GetGameObject().SetActive(false);
    _layoutClosedFrame = engine::Time::frameCount();
    Clear();
    ApplyLayouts();
}

void MobileControls::ResetDraft() {
    _draftLayout = MobileLayoutProfile{};
    ApplyLayouts();
}

void MobileControls::ResizeSelected(float delta) {
    const LayoutSlot* slot = FindSlot(_selectedSlot);
    if (slot == nullptr) {
        return;
    }
    const float scale =
        std::clamp(slot->rect->LocalScale().x + delta, MobileControlLayout::MinScale, MobileControlLayout::MaxScale);
    SetSlot(*slot, slot->rect->AnchoredPosition(), scale);
}

void MobileControls::SetSlot(const LayoutSlot& slot, Vector2 centre, float scale) {
    const Vector2 area = SafeSize();
    const Vector2 size = ScaledSize(*slot.rect, scale);
    Vector2 c = MobileControlLayout::ClampCentre(centre, size, area);
    const engine::Rect band = engine::Rect::MinMaxRect(area.x / 2.0f - PanelBandHalfWidth, area.y - PanelBandHeight,
                                                       area.x / 2.0f + PanelBandHalfWidth, area.y);
    const engine::Rect bounds = MobileControlLayout::Bounds(c, size);
    if (bounds.XMax() > band.XMin() && bounds.XMin() < band.XMax() && bounds.YMax() > band.YMin() &&
        bounds.YMin() < band.YMax()) {
        c.y = band.YMin() - size.y / 2.0f - PanelBandGap;
    }
    c = MobileControlLayout::ClampCentre(c, size, area);
    MobileLayoutEntry* entry = MobileControlLayout::Find(_draftLayout, slot.id);
    if (entry == nullptr) {
        _draftLayout.entries.push_back(MobileLayoutEntry{slot.id, 0.0f, 0.0f, 1.0f});
        entry = &_draftLayout.entries.back();
    }
    const Vector2 shift = SlotShift(slot);
    entry->scale = scale;
    entry->x = (c.x - shift.x * scale) / area.x;
    entry->y = (c.y - shift.y * scale) / area.y;
    ApplyLayouts();
}

std::string MobileControls::LayoutConflict() const {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const engine::gui::RectTransform& a = *_slots[i].rect;
        const engine::Rect first = MobileControlLayout::Bounds(a.AnchoredPosition(), ScaledSize(a, a.LocalScale().x));
        for (std::size_t j = i + 1; j < _slots.size(); ++j) {
            const engine::gui::RectTransform& b = *_slots[j].rect;
            const engine::Rect second =
                MobileControlLayout::Bounds(b.AnchoredPosition(), ScaledSize(b, b.LocalScale().x));
            if (MobileControlLayout::Overlap(first, second)) {
                return _slots[i].label + " 与 " + _slots[j].label + " 重叠，请移开后保存";
            }
        }
    }
    return {};
}

void MobileControls::TickLayoutEditor() {
    UpdateDockGeometry();
    if (!_editing) {
        return;
    }
    for (const LayoutSlot& slot : _slots) {
        slot.rect->GetGameObject().SetActive(true);
    }
    const std::string conflict = LayoutConflict();
    const LayoutSlot* selected = FindSlot(_selectedSlot);
    const float percent = selected != nullptr ? std::nearbyint(selected->rect->LocalScale().x * 100.0f) : 100.0f;
    _editorInfo->SetText("拖动调整位置  ·  " + (selected != nullptr ? selected->label : _selectedSlot) + "  " +
                         std::to_string(static_cast<int>(percent)) + "%");
    _editorError->SetText(conflict.empty() ? "全部按键预览 · 背包独立调整 · 返回键取消" : conflict);
    const bool invalid = !conflict.empty();
    _editorSavePlate->SetRaycastTarget(!invalid);
    if (_editorSavePlate->invalid != invalid) {
        _editorSavePlate->invalid = invalid;
        _editorSavePlate->pressed = false;
        _editorSavePlate->selected = false;
        _editorSavePlate->SetVerticesDirty();
    }
    _outerRim->GetGameObject().GetComponent<engine::gui::Graphic>()->SetColor(_selectedSlot == "Move" ? RimSelected
                                                                                                      : RimIdle);
    const bool dockSelected = _selectedSlot == "BagDock";
    if (_dockFrame->pressed || _dockFrame->selected != dockSelected || _dockFrame->invalid != invalid) {
        _dockFrame->pressed = false;
        _dockFrame->selected = dockSelected;
        _dockFrame->invalid = invalid;
        _dockFrame->SetVerticesDirty();
    }
}

void MobileControls::BeginLayoutDrag(std::string_view action, const engine::gui::PointerEventData& data) {
    if (!IsEditingLayout() || _instance->_editOwner != MobilePointer::NoOwner) {
        return;
    }
    MobileControls& layer = *_instance;
    const LayoutSlot* slot = layer.FindSlot(action);
    if (slot == nullptr) {
        return;
    }
    Vector2 finger{0.0f};
    if (!layer._safeRoot->ScreenPointToLocalPoint(data.position, finger)) {
        return;
    }
    layer._selectedSlot = std::string(action);
    layer._editOwner = data.pointerId;
    layer._editOffset = slot->rect->AnchoredPosition() - (finger + layer.SafeSize() / 2.0f);
}

void MobileControls::DragLayout(const engine::gui::PointerEventData& data) {
    if (!IsEditingLayout() || data.pointerId != _instance->_editOwner) {
        return;
    }
    MobileControls& layer = *_instance;
    const LayoutSlot* slot = layer.FindSlot(layer._selectedSlot);
    Vector2 finger{0.0f};
    if (slot == nullptr || !layer._safeRoot->ScreenPointToLocalPoint(data.position, finger)) {
        return;
    }
    layer.SetSlot(*slot, finger + layer.SafeSize() / 2.0f + layer._editOffset, slot->rect->LocalScale().x);
}

void MobileControls::EndLayoutDrag(int owner) {
    if (Active() && owner == _instance->_editOwner) {
        _instance->_editOwner = MobilePointer::NoOwner;
    }
}

} // namespace velmora
