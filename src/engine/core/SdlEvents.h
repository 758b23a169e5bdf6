#pragma once

// Engine-internal: the raw platform events, for the input and GUI layers only. Game code never includes this.

#include "engine/core/Event.h"

#include <SDL.h>

namespace engine {

/// Raised by Window::PollEvents for every SDL event, in arrival order.
Event<const SDL_Event&>& SdlEvents();

} // namespace engine
