/*
 * Stores the view point and its two numbers, which the getters return unchanged.
 */
#include "vault/TerminalCameraFocus.h"

namespace velmora {

void TerminalCameraFocus::Configure(engine::Transform* viewPoint, float fieldOfView, float seconds) {
    _viewPoint = viewPoint;
    _focusedFieldOfView = fieldOfView;
    _transitionSeconds = seconds;
}

} // namespace velmora
