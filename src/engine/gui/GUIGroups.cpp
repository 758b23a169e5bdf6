#include "engine/gui/GUI.h"

#include "engine/gui/Event.h"
#include "engine/gui/GuiState.h"

namespace engine::gui {

void GUI::BeginGroup(const Rect& position) {
    BeginGroup(position, GUIContent::None(), GUIStyle::None());
}

void GUI::BeginGroup(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    const Event* event = Event::Current();
    if (event != nullptr && event->Type() == EventType::Repaint) {
        style.Draw(position, content, false, false, false, false);
    }
    GuiState::Get().PushClip(position, Vector2{0.0f}, ClipKind::Group);
}

void GUI::EndGroup() {
    GuiState::Get().PopClip(ClipKind::Group, "GUI::EndGroup called without a matching BeginGroup.");
}

void GUI::BeginClip(const Rect& position, Vector2 scrollOffset) {
    GuiState::Get().PushClip(position, scrollOffset, ClipKind::Clip);
}

void GUI::EndClip() {
    GuiState::Get().PopClip(ClipKind::Clip, "GUI::EndClip called without a matching BeginClip.");
}

} // namespace engine::gui
