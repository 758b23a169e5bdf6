#pragma once

// Engine-internal: the OpenGL 4.5 back end of the interface (needs the window's context current).

#include "engine/gui/GuiRenderer.h"

#include <memory>
#include <string>

namespace engine::gui {

/// The GL back end: one streamed vertex and index buffer per frame, one draw per command with its texture and
/// scissor rectangle, straight alpha blending over the back buffer; the GL state it changes is restored after.
/// Null with `error` set when the context cannot build its program.
std::unique_ptr<GuiRenderer> CreateGlGuiRenderer(std::string& error);

} // namespace engine::gui
