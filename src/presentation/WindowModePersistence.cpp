/*
 * Passes component callbacks on to PresentationSettings; quitting reverts an unconfirmed preview
 * before Flush, which then leaves the stored window size and mode alone.
 */
#include "presentation/WindowModePersistence.h"

#include "presentation/PresentationSettings.h"

namespace velmora {

void WindowModePersistence::Update() {
    PresentationSettings::TickVideoSettings();
}

void WindowModePersistence::OnApplicationQuit() {
    PresentationSettings::RevertResolution();
    PresentationSettings::Flush();
}

void WindowModePersistence::OnDestroy() {
    PresentationSettings::ReleaseVideoPipeline();
}

} // namespace velmora
