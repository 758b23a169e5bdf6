/*
 * Runs a text field from the current event and finds controls by name for keyboard focus. The
 * caller owns the text: it passes the text in and must keep the returned string, while focus and
 * the caret live in the shared GuiState. The caret counts code points, not bytes, so a key press
 * decodes the UTF-8 text, edits it as UTF-32 and encodes it again.
 */
#include "engine/gui/GUI.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GUIUtility.h"
#include "engine/gui/GuiPainter.h"
#include "engine/gui/GuiState.h"
#include "engine/gui/text/TextLayout.h"
#include "engine/io/Utf8.h"

#include <algorithm>

namespace engine::gui {
namespace {

// Applies one key-down to the text and caret; false when the key is not an editing key.
bool Edit(const Event& event, std::u32string& text, std::size_t& cursor, int maxLength) {
    // Editing keys report true even when they change nothing, such as Backspace at the start, so
    // the field still uses up the event.
    switch (event.Key()) {
    case KeyCode::Backspace:
        if (cursor > 0) {
            // The caret steps back first and then names the character to remove: "abc" with the
            // caret at 2 becomes "ac" with the caret at 1.
            text.erase(--cursor, 1);
        }
        return true;
    case KeyCode::Delete:
        if (cursor < text.size()) {
            text.erase(cursor, 1);
        }
        return true;
    case KeyCode::LeftArrow:
        cursor = cursor > 0 ? cursor - 1 : 0;
        return true;
    case KeyCode::RightArrow:
        cursor = std::min(cursor + 1, text.size());
        return true;
    case KeyCode::Home:
        cursor = 0;
        return true;
    case KeyCode::End:
        cursor = text.size();
        return true;
    default:
        break;
    }
    const char32_t typed = event.Character();
    // Control characters, and events that carry no character, are not text. Returning false leaves
    // them unused for other controls.
    if (typed < 0x20 || typed == 0x7F) {
        return false;
    }
    // A negative maxLength means no limit, and the limit counts code points. A full field drops
    // the character but still returns true, so the key goes no further.
    if (maxLength < 0 || text.size() < static_cast<std::size_t>(maxLength)) {
        text.insert(cursor++, 1, typed);
    }
    return true;
}

void DrawCaret(const Rect& position, const std::string& text, std::size_t cursor, const GUIStyle& style) {
    const Rect area = style.padding.Remove(position);
    const std::shared_ptr<const TextLayout> whole = style.Layout(text, area.width);
    // The decoded string is a temporary that lives until the end of this statement, so the view
    // into it must not be kept.
    const std::shared_ptr<const TextLayout> before =
        style.Layout(Utf8::Encode(std::u32string_view(Utf8::Decode(text)).substr(0, cursor)), 0.0f);
    if (whole == nullptr || before == nullptr || whole->lines.empty()) {
        return;
    }
    const Vector2 origin = GuiPainter::TextOrigin(*whole, area, style.alignment);
    const float lineX = area.x + (area.width - whole->lines.front().width) * AnchorFraction(style.alignment).x;
    const Rect caret{lineX + before->width + style.contentOffset.x, origin.y + style.contentOffset.y, 1.0f,
                     whole->lines.front().height};
    GuiPainter::Quad(caret, GUI::skin().cursorColor * GUI::color(), nullptr, GuiPainter::FullTexture, 0.0f,
                     GuiDrawnKind::Rectangle);
}

} // namespace

std::string GUI::TextField(const Rect& position, const std::string& text, int maxLength) {
    return TextField(position, text, maxLength, skin().textField);
}

std::string GUI::TextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style) {
    GuiState& state = GuiState::Get();
    const int id = GUIUtility::GetControlID(FocusType::Keyboard, position);
    Event* event = Event::Current();
    std::string result = text;
    if (event == nullptr) {
        return result;
    }
    // Focus can arrive without a click, through FocusControl. The edit state is shared by the
    // fields, so it is taken over here with the caret at the end of the text.
    if (state.textEdit.controlId != id && state.keyboardControl == id) {
        state.textEdit = TextEditState{id, Utf8::CodePointCount(text)};
    }
    switch (event->Type()) {
    case EventType::MouseDown:
        if (state.enabled && event->Button() == 0 && position.Contains(event->MousePosition())) {
            state.keyboardControl = id;
            state.hotControl = id;
            // A click puts the caret at the end, wherever in the field it lands.
            state.textEdit = TextEditState{id, Utf8::CodePointCount(text)};
            event->Use();
        }
        break;
    case EventType::MouseUp:
        if (state.hotControl == id) {
            state.hotControl = 0;
            event->Use();
        }
        break;
    case EventType::KeyDown:
        if (state.enabled && state.keyboardControl == id) {
            std::u32string edited = Utf8::Decode(text);
            std::size_t& cursor = state.textEdit.cursor;
            // The caller may have passed a shorter text since the last event, and the edits index
            // by the caret.
            cursor = std::min(cursor, edited.size());
            if (Edit(*event, edited, cursor, maxLength)) {
                result = Utf8::Encode(edited);
                // Keeps a change reported by an earlier control, and a mere caret move leaves the
                // text equal and sets nothing.
                state.changed = state.changed || result != text;
                event->Use();
            }
        }
        break;
    case EventType::Repaint:
        style.Draw(position, GUIContent(result), id, false);
        if (state.keyboardControl == id) {
            // Clamped here as well, because a repaint can follow a shortened text before any key
            // press does.
            DrawCaret(position, result, std::min(state.textEdit.cursor, Utf8::CodePointCount(result)), style);
        }
        break;
    default:
        break;
    }
    return result;
}

void GUI::SetNextControlName(const std::string& name) {
    GuiState::Get().nextControlName = name;
}

std::string GUI::GetNameOfFocusedControl() {
    const GuiState& state = GuiState::Get();
    if (state.keyboardControl == 0) {
        return {};
    }
    // The current names are searched first, so they win over the previous ones, which still cover
    // a control not yet in the current table.
    for (const auto* names : {&state.controlNames, &state.previousControlNames}) {
        for (const auto& [name, id] : *names) {
            if (id == state.keyboardControl) {
                return name;
            }
        }
    }
    return {};
}

void GUI::FocusControl(const std::string& name) {
    GuiState& state = GuiState::Get();
    // Focus and any waiting request are dropped before the lookup, so an empty name simply clears
    // the focus.
    state.keyboardControl = 0;
    state.focusRequest.clear();
    if (name.empty()) {
        return;
    }
    for (const auto* names : {&state.controlNames, &state.previousControlNames}) {
        if (auto found = names->find(name); found != names->end()) {
            state.keyboardControl = found->second;
            return;
        }
    }
    // Reached when neither table knows the name; nothing has focus meanwhile, and the name is kept
    // as a request.
    state.focusRequest = name;
}

} // namespace engine::gui
