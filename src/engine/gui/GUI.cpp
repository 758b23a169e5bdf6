#include "engine/gui/GUI.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GUIUtility.h"
#include "engine/gui/GuiState.h"

namespace engine::gui {
namespace {

// The press-inside, release-inside rule shared by buttons and toggles: true on the release.
bool Clicked(int id, const Rect& position) {
    Event* event = Event::Current();
    GuiState& state = GuiState::Get();
    if (event == nullptr || !state.enabled) {
        return false;
    }
    switch (event->Type()) {
    case EventType::MouseDown:
        if (event->Button() == 0 && position.Contains(event->MousePosition())) {
            state.hotControl = id;
            event->Use();
        }
        break;
    case EventType::MouseDrag:
        if (state.hotControl == id) {
            event->Use();
        }
        break;
    case EventType::MouseUp:
        if (state.hotControl == id) {
            state.hotControl = 0;
            event->Use();
            if (position.Contains(event->MousePosition())) {
                state.changed = true;
                return true;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

bool IsRepaint() {
    const Event* event = Event::Current();
    return event != nullptr && event->Type() == EventType::Repaint;
}

} // namespace

const Matrix4x4& GUI::matrix() {
    return GuiState::Get().matrix;
}

void GUI::setMatrix(const Matrix4x4& value) {
    GuiState::Get().SetMatrix(value);
}

Color GUI::color() {
    return GuiState::Get().color;
}

void GUI::setColor(const Color& value) {
    GuiState::Get().color = value;
}

Color GUI::contentColor() {
    return GuiState::Get().contentColor;
}

void GUI::setContentColor(const Color& value) {
    GuiState::Get().contentColor = value;
}

Color GUI::backgroundColor() {
    return GuiState::Get().backgroundColor;
}

void GUI::setBackgroundColor(const Color& value) {
    GuiState::Get().backgroundColor = value;
}

bool GUI::enabled() {
    return GuiState::Get().enabled;
}

void GUI::setEnabled(bool value) {
    GuiState::Get().enabled = value;
}

bool GUI::changed() {
    return GuiState::Get().changed;
}

void GUI::setChanged(bool value) {
    GuiState::Get().changed = value;
}

int GUI::depth() {
    return GuiState::Get().depth;
}

void GUI::setDepth(int value) {
    GuiState::Get().depth = value;
}

const GUISkin& GUI::skin() {
    const GUISkin* current = GuiState::Get().skin;
    return current != nullptr ? *current : GUISkin::Default();
}

void GUI::setSkin(const GUISkin* value) {
    GuiState::Get().skin = value;
}

void GUI::Label(const Rect& position, const GUIContent& content) {
    Label(position, content, skin().label);
}

void GUI::Label(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    if (IsRepaint()) {
        style.Draw(position, content, false, false, false, false);
    }
}

void GUI::Box(const Rect& position, const GUIContent& content) {
    Box(position, content, skin().box);
}

void GUI::Box(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    const int id = GUIUtility::GetControlID(FocusType::Passive, position);
    if (IsRepaint()) {
        style.Draw(position, content, id, false);
    }
}

bool GUI::Button(const Rect& position, const GUIContent& content) {
    return Button(position, content, skin().button);
}

bool GUI::Button(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    const int id = GUIUtility::GetControlID(FocusType::Passive, position);
    const bool clicked = Clicked(id, position);
    if (IsRepaint()) {
        style.Draw(position, content, id, false);
    }
    return clicked;
}

bool GUI::RepeatButton(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    const int id = GUIUtility::GetControlID(FocusType::Passive, position);
    Clicked(id, position);
    if (!IsRepaint()) {
        return false;
    }
    style.Draw(position, content, id, false);
    return GuiState::Get().hotControl == id && position.Contains(Event::Current()->MousePosition());
}

bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content) {
    return Toggle(position, value, content, skin().toggle);
}

bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style) {
    const int id = GUIUtility::GetControlID(FocusType::Passive, position);
    if (Clicked(id, position)) {
        value = !value;
    }
    if (IsRepaint()) {
        style.Draw(position, content, id, value);
    }
    return value;
}

} // namespace engine::gui
