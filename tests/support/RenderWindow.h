#pragma once

#include "engine/core/Event.h"

namespace velmora::test {

/// Opens a `width` × `height` window titled `title`, starts the renderer on it and has `present` show each frame
/// when it is presented. Without a display that gives OpenGL 4.5 the test is skipped; the caller returns when
/// `IsSkipped()` or `HasFatalFailure()` says so.
void OpenRenderWindow(const char* title, int width, int height, engine::Subscription& present);

} // namespace velmora::test
