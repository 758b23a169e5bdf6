// The main menu's save slots: the slot button's fitted label, the slot picker, the rename dialog, the new-game
// confirmation and the skill-version and level selectors.
#include "screens/menu/MainMenuUI.h"

#include "presentation/GameNavigation.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "run/LevelCatalog.h"
#include "run/SaveSlots.h"
#include "run/VaultRulesets.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIUtility.h"
#include "engine/io/InvariantFormat.h"

#include "engine/core/Application.h"
#include <vector>

namespace velmora {

using engine::Rect;
using engine::gui::Event;
using engine::gui::EventType;
using engine::gui::GUI;
using engine::gui::KeyCode;

namespace {

constexpr const char* Ellipsis = "…";
constexpr const char* SlotFieldName = "save-slot-name";

// Removes the last code point of a UTF-8 text.
void DropLastCharacter(std::string& text) {
    std::size_t end = text.size();
    while (end > 0) {
        --end;
        if ((static_cast<unsigned char>(text[end]) & 0xC0u) != 0x80u) {
            break;
        }
    }
    text.resize(end);
}

std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return count;
}

// True when the current event is a key-down of `key`.
bool KeyDown(const Event* event, KeyCode key) {
    return event != nullptr && event->Type() == EventType::KeyDown && event->Key() == key;
}

Rect Centred(float width, float height, float panelWidth, float panelHeight) {
    return Rect{(width - panelWidth) / 2.0f, (height - panelHeight) / 2.0f, panelWidth, panelHeight};
}

} // namespace

std::string MainMenuUI::SkillVersionLabel(std::string_view id) {
    return VaultRulesets::Label(id) + " · " +
           GameLocalization::Text(id == "vault-1.2" ? "Current (Recommended)" : "Legacy");
}

std::string MainMenuUI::SlotButtonLabel(int slot, float width) {
    EnsureStyles();
    std::string base = SaveSlots::Label(slot);
    std::string candidate = base;
    const engine::gui::GUIStyle& style = _theme->CompactPrimary();
    while (CodePoints(base) > 1 && LocalizedGUI::Size(style, engine::gui::GUIContent(candidate)).x > width) {
        DropLastCharacter(base);
        candidate = base + Ellipsis;
    }
    return candidate;
}

void MainMenuUI::OpenSaveSlots() {
    const auto level = GameNavigation::SelectedLevel();
    for (int n = 1; n <= 3; ++n) {
        _slotSummaries[static_cast<std::size_t>(n - 1)] = SaveSlots::Summary(level.get(), n);
    }
    _renameSlot = 0;
    _slotPickerOpen = true;
    MenuNavigation::Open("save-slots");
}

bool MainMenuUI::SelectSaveSlot(int slot) {
    if (!GameNavigation::SelectSaveSlot(slot)) {
        return false;
    }
    _message.reset();
    _confirmNewGame = false;
    _slotPickerOpen = false;
    _renameSlot = 0;
    return true;
}

void MainMenuUI::SelectRuleset(std::string_view ruleset) {
    if (GameNavigation::SelectVaultRuleset(ruleset)) {
        _rulesetDropdownOpen = false;
    }
}

void MainMenuUI::DrawSaveSlots(float width, float height) {
    if (_renameSlot != 0) {
        DrawSlotName(width, height);
        return;
    }
    const Rect panel = Centred(width, height, 720.0f, 440.0f);
    _theme->Panel(panel, 0.0f);
    LocalizedGUI::Label(Rect{panel.x + 28.0f, panel.y + 18.0f, 664.0f, 42.0f}, "Save slots", _theme->Title());
    const int selected = GameNavigation::SelectedSaveSlot();
    for (int n = 1; n <= 3; ++n) {
        const float y = panel.y + 80.0f + 94.0f * static_cast<float>(n - 1);
        if (VaultUI::ActionButton(Rect{panel.x + 28.0f, y, 532.0f, 40.0f}, SlotButtonLabel(n, 532.0f),
                                  n == selected ? _theme->CompactPrimary() : _theme->Compact())) {
            SelectSaveSlot(n);
            return;
        }
        if (VaultUI::ActionButton(Rect{panel.x + 574.0f, y, 118.0f, 40.0f}, "Rename", _theme->Compact())) {
            _renameSlot = n;
            _slotNameDraft = SaveSlots::CustomName(n);
            _focusSlotName = true;
            engine::gui::GUIUtility::setKeyboardControl(0);
        }
        LocalizedGUI::Label(Rect{panel.x + 36.0f, y + 40.0f, 648.0f, 20.0f},
                            engine::gui::GUIContent(_slotSummaries[static_cast<std::size_t>(n - 1)]),
                            _theme->Caption());
    }
    if (VaultUI::ActionButton(Rect{panel.x + 480.0f, panel.y + 374.0f, 212.0f, 42.0f}, "Back  [Esc]",
                              _theme->Compact())) {
        _slotPickerOpen = false;
    }
}

void MainMenuUI::DrawSlotName(float width, float height) {
    MenuNavigation::Begin("rename-save-slot", false);
    const Rect panel = Centred(width, height, 600.0f, 280.0f);
    _theme->Panel(panel, 78.0f);
    const std::string slotName = GameLocalization::Text("Slot " + std::to_string(_renameSlot));
    LocalizedGUI::Label(
        Rect{panel.x + 28.0f, panel.y + 20.0f, 544.0f, 42.0f},
        engine::gui::GUIContent(engine::Invariant::Format(GameLocalization::Text("Rename {0}"), slotName)),
        _theme->Title());
    LocalizedGUI::Label(Rect{panel.x + 28.0f, panel.y + 70.0f, 544.0f, 36.0f}, "Slot name (optional)", _theme->Body());

    Event* event = Event::Current();
    const bool committing = KeyDown(event, KeyCode::Return) || KeyDown(event, KeyCode::KeypadEnter);
    if (KeyDown(event, KeyCode::Escape)) {
        _renameSlot = 0;
        engine::gui::GUIUtility::setKeyboardControl(0);
        event->Use();
        return;
    }
    const auto fieldStyle = LocalizationFonts::Style(*_slotField, _slotNameDraft);
    GUI::SetNextControlName(SlotFieldName);
    _slotNameDraft = GUI::TextField(Rect{panel.x + 28.0f, panel.y + 114.0f, 544.0f, 48.0f}, _slotNameDraft,
                                    SlotNameLength, *fieldStyle);
    if (event != nullptr && event->Type() == EventType::Repaint && _focusSlotName) {
        GUI::FocusControl(SlotFieldName);
        _focusSlotName = false;
    }
    if (committing && event->Type() == EventType::KeyDown) {
        event->Use();
    }
    if (VaultUI::ActionButton(Rect{panel.x + 28.0f, panel.y + 200.0f, 240.0f, 48.0f}, "Cancel  [Esc]",
                              _theme->Compact())) {
        _renameSlot = 0;
    }
    const bool save = VaultUI::ActionButton(Rect{panel.x + 292.0f, panel.y + 200.0f, 280.0f, 48.0f}, "Save name",
                                            _theme->CompactPrimary());
    if (committing || save) {
        if (_renameSlot != 0) {
            SaveSlots::Rename(_renameSlot, _slotNameDraft);
        }
        _renameSlot = 0;
        engine::gui::GUIUtility::setKeyboardControl(0);
    }
}

void MainMenuUI::DrawRulesetSelector(float top) {
    LocalizedGUI::Label(Rect{86.0f, top + 304.0f, 356.0f, 18.0f}, "SKILL TREE · NEW GAME", _theme->Caption());
    if (VaultUI::ActionButton(Rect{86.0f, top + 325.0f, 356.0f, 32.0f},
                              SkillVersionLabel(GameNavigation::SelectedVaultRuleset()) + "   ▾",
                              _theme->CompactPrimary())) {
        _rulesetDropdownOpen = true;
        MenuNavigation::Open("skill-versions");
    }
}

void MainMenuUI::DrawRulesetDropdown(const Rect& header) {
    Event* event = Event::Current();
    if (KeyDown(event, KeyCode::Escape)) {
        _rulesetDropdownOpen = false;
        event->Use();
        return;
    }
    const Rect list{header.x, header.YMax() + 4.0f, header.width,
                    38.0f * static_cast<float>(SkillVersions.size()) + 12.0f};
    if (event != nullptr && event->Type() == EventType::MouseDown && !header.Contains(event->MousePosition()) &&
        !list.Contains(event->MousePosition())) {
        _rulesetDropdownOpen = false;
        event->Use();
        return;
    }
    const std::string& selected = GameNavigation::SelectedVaultRuleset();
    if (VaultUI::ActionButton(header, SkillVersionLabel(selected) + "   ▴", _theme->CompactPrimary())) {
        _rulesetDropdownOpen = false;
        return;
    }
    VaultUI::Fill(list, engine::Color{0.1f, 0.13f, 0.12f, 1.0f}, 6.0f);
    _theme->Panel(list, 0.0f);
    for (std::size_t i = 0; i < SkillVersions.size(); ++i) {
        const Rect row{header.x + 6.0f, list.y + 6.0f + 38.0f * static_cast<float>(i), header.width - 12.0f, 34.0f};
        if (VaultUI::ActionButton(row, SkillVersionLabel(SkillVersions[i]),
                                  SkillVersions[i] == selected ? _theme->CompactPrimary() : _theme->Compact())) {
            SelectRuleset(SkillVersions[i]);
            return;
        }
    }
}

void MainMenuUI::DrawLevelSelector(const Rect& rect, bool developer) {
    std::vector<std::shared_ptr<const LevelDefinition>> levels;
    if (developer) {
        const auto all = LevelCatalog::All();
        levels.assign(all.begin(), all.end());
    } else {
        levels = LevelCatalog::ReleaseLevels();
    }
    if (levels.size() < 2) {
        return;
    }
    if (developer) {
        LocalizedGUI::Label(Rect{rect.x, rect.y - 21.0f, rect.width, 18.0f}, "LEVEL", _theme->Caption());
    }
    const float n = static_cast<float>(levels.size());
    const float buttonWidth = (rect.width - 8.0f * (n - 1.0f)) / n;
    const auto selected = GameNavigation::SelectedLevel();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        const Rect button{rect.x + (buttonWidth + 8.0f) * static_cast<float>(i), rect.y, buttonWidth, rect.height};
        const bool current = selected != nullptr && level->id == selected->id;
        const std::string label = level->title.empty() ? level->id : level->title;
        if (VaultUI::ActionButton(button, label, current ? _theme->CompactPrimary() : _theme->Compact()) && !current &&
            GameNavigation::SelectLevel(level)) {
            _message.reset();
            _globalScroll = engine::Vector2{0.0f, 0.0f};
        }
    }
}

void MainMenuUI::DrawConfirmation(float width, float height) {
    const bool loading = GameNavigation::IsLoading();
    MenuNavigation::Begin(ConfirmationScope, !loading);
    const Rect panel = Centred(width, height, 560.0f, 280.0f);
    _theme->Panel(panel, 78.0f);
    LocalizedGUI::Label(Rect{panel.x + 28.0f, panel.y + 22.0f, 504.0f, 40.0f}, "Start a new game?", _theme->Title());
    std::string body = engine::Invariant::Format(GameLocalization::Text("This replaces progress in {0} only."),
                                                 SaveSlots::Label(GameNavigation::SelectedSaveSlot()));
    const auto level = GameNavigation::SelectedLevel();
    if (level != nullptr && level->id == "vault") {
        body += "\n" + GameLocalization::Text("Skill tree:") + " " +
                VaultRulesets::Label(GameNavigation::SelectedVaultRuleset());
    }
    engine::gui::GUIStyle wrapped = _theme->Body();
    wrapped.wordWrap = true;
    LocalizedGUI::Label(Rect{panel.x + 28.0f, panel.y + 80.0f, 504.0f, 95.0f}, engine::gui::GUIContent(body), wrapped);
    if (loading) {
        GUI::setEnabled(false);
    }
    if (VaultUI::ActionButton(Rect{panel.x + 28.0f, panel.y + 192.0f, 218.0f, 52.0f}, "Cancel  [Esc]",
                              _theme->Compact())) {
        _confirmNewGame = false;
    }
    if (VaultUI::ActionButton(Rect{panel.x + 266.0f, panel.y + 192.0f, 266.0f, 52.0f}, "New Game",
                              _theme->CompactPrimary())) {
        Play(true);
    }
    GUI::setEnabled(true);
}

} // namespace velmora
