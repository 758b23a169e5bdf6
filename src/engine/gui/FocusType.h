#pragma once

namespace engine::gui {

/// Whether a control can take keyboard focus (text fields) or never does (buttons, sliders).
enum class FocusType : int { Keyboard = 1, Passive = 2 };

} // namespace engine::gui
