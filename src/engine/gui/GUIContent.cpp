#include "engine/gui/GUIContent.h"

namespace engine::gui {

const GUIContent& GUIContent::None() {
    static const GUIContent none;
    return none;
}

} // namespace engine::gui
