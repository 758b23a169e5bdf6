// The General tab of the settings dialog: look sensitivity, inverted look, the run timer, background play and the
// language on desktop; touch look sensitivity, the layout editor and the language on the phone.
#include "screens/menu/SettingsPanel.h"

#include "input/touch/MobileControls.h"
#include "presentation/PresentationSettings.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/text/LocalizedNumbers.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/io/InvariantFormat.h"
#include "engine/io/PlayerPrefs.h"

#include <cmath>

namespace velmora {

using engine::Rect;
using engine::gui::GUI;

namespace {

std::string Multiplier(float value) {
    return LocalizedNumbers::Localize(engine::Invariant::ToString(value, "0.00")) + "×";
}

} // namespace

bool SettingsPanel::Checkbox(const Rect& rect, const char* label, bool value) {
    const bool clicked = VaultUI::ActionButton(rect, label, *_checkboxOption, true, false);
    const bool on = value != clicked;
    const engine::Color mark = on ? VaultTheme::GoldLight : VaultTheme::Muted;
    const Rect box{rect.x + 4.0f, rect.y + 8.0f, 24.0f, 24.0f};
    VaultUI::Fill(box, mark, 3.0f);
    VaultUI::Fill(Rect{box.x + 2.0f, box.y + 2.0f, 20.0f, 20.0f}, VaultTheme::Ink, 2.0f);
    if (on) {
        VaultUI::Fill(Rect{box.x + 6.0f, box.y + 6.0f, 12.0f, 12.0f}, mark, 1.0f);
    }
    return clicked;
}

void SettingsPanel::DrawLanguageRow(const Rect& panel, VaultTheme& theme) {
    LocalizedGUI::Label(Rect{panel.x + 48.0f, panel.y + 521.0f, 220.0f, 40.0f}, "Language", theme.Body());
    Language().DrawSelector(LanguageRect(panel), theme);
    if (Language().IsOpen()) {
        GUI::setEnabled(false);
    }
}

void SettingsPanel::DrawGeneral(const Rect& panel, VaultTheme& theme) {
    const float x = panel.x;
    const float y = panel.y;
    const float look = PresentationSettings::LookMultiplier();
    PresentationSettings::SetLookMultiplier(
        SliderRow(panel, 151.0f, 300.0f, 32.0f, "MOUSE SENSITIVITY", Multiplier(look), look, 0.25f, 2.5f, theme));
    const float controllerLook = PresentationSettings::ControllerLookMultiplier();
    PresentationSettings::SetControllerLookMultiplier(SliderRow(panel, 219.0f, 300.0f, 32.0f, "CONTROLLER SENSITIVITY",
                                                                Multiplier(controllerLook), controllerLook, 0.25f, 2.5f,
                                                                theme));

    LocalizedGUI::Label(Rect{x + 48.0f, y + 291.0f, 320.0f, 40.0f}, "Invert vertical look", theme.Body());
    const bool invert = PresentationSettings::InvertLook();
    if (VaultUI::ActionButton(Rect{x + 384.0f, y + 291.0f, 168.0f, 40.0f}, invert ? "On" : "Off",
                              invert ? theme.CompactPrimary() : theme.Compact())) {
        PresentationSettings::SetInvertLook(!invert);
    }
    const float row = panel.width - 96.0f;
    if (Checkbox(Rect{x + 48.0f, y + 349.0f, row, 40.0f}, "Show timer", PresentationSettings::ShowRunTimer())) {
        PresentationSettings::SetShowRunTimer(!PresentationSettings::ShowRunTimer());
        PresentationSettings::Flush();
    }
    if (Checkbox(Rect{x + 48.0f, y + 407.0f, row, 40.0f}, "Allow background play",
                 PresentationSettings::AllowBackgroundPlay())) {
        PresentationSettings::SetAllowBackgroundPlay(!PresentationSettings::AllowBackgroundPlay());
        PresentationSettings::Flush();
    }
    LocalizedGUI::Label(Rect{x + 48.0f, y + 455.0f, row, 50.0f},
                        "Automation and the run timer continue while you use other windows.", theme.Small());
    DrawLanguageRow(panel, theme);
}

void SettingsPanel::DrawMobileGeneral(const Rect& panel, VaultTheme& theme) {
    const float x = panel.x;
    const float y = panel.y;
    const float sensitivity = engine::PlayerPrefs::GetFloat(TouchLookKey, 1.0f);
    LocalizedGUI::Label(Rect{x + 48.0f, y + 151.0f, 480.0f, 40.0f},
                        "触屏视角灵敏度：" +
                            LocalizedNumbers::Localize(engine::Invariant::ToString(sensitivity, "0.00")),
                        theme.Body());
    const float value = theme.SliderControl(Rect{x + 48.0f, y + 220.0f, 504.0f, 36.0f}, sensitivity, 0.25f, 2.5f, 0.0f);
    if (std::abs(value - sensitivity) > 0.001f) {
        engine::PlayerPrefs::SetFloat(TouchLookKey, value);
    }
    if (const engine::gui::Event* event = engine::gui::Event::Current();
        event != nullptr && event->RawType() == engine::gui::EventType::MouseUp) {
        engine::PlayerPrefs::Save();
    }
    LocalizedGUI::Label(Rect{x + 48.0f, y + 315.0f, 490.0f, 90.0f},
                        "左侧摇杆移动，右侧空白区滑动视角。\n工具按键支持按下、保持与松开。", theme.Body());
    if (VaultUI::ActionButton(Rect{x + 48.0f, y + 420.0f, 504.0f, 58.0f}, "自定义按键布局", theme.CompactPrimary())) {
        MobileControls::BeginLayoutEditing();
    }
    LocalizedGUI::Label(Rect{x + 48.0f, y + 484.0f, 504.0f, 30.0f}, "拖动位置 · 调整大小 · 保存 / 取消",
                        theme.Caption());
    DrawLanguageRow(panel, theme);
}

} // namespace velmora
