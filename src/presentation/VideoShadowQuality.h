#pragma once

namespace velmora {

/// The player's shadow quality, stored under "presentation.shadowQuality"; set by the settings dialog and the phone
/// video settings.
enum class VideoShadowQuality : int { Off = 0, Low = 1, Medium = 2, High = 3 };

} // namespace velmora
