#pragma once

#include "presentation/GameNavigation.h"
#include "presentation/PresentationServices.h"
#include "presentation/PresentationSettings.h"

#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/SaveServices.h"

namespace velmora::test {

/// Puts the run and presentation services, the level catalogue, the settings' statics and the scene flow back as a
/// fresh start leaves them.
inline void ResetPresentationServices() {
    PresentationServices::Reset();
    RunServices::Reset();
    SaveServices::Reset();
    LevelCatalog::Reset();
    PresentationSettings::ResetStatics();
    GameNavigation::Reset();
}

} // namespace velmora::test
