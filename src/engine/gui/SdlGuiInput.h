#pragma once

// Engine-internal: the platform's mouse, keyboard and touch events as interface and canvas pointer events.

#include "engine/core/Event.h"

namespace engine::gui {

/// Subscribes to the raw platform events while the returned subscription lives.
Subscription ListenToPlatformEvents();

} // namespace engine::gui
