#pragma once

// Engine-internal: the OpenGL 4.5 device (needs the window's context current on the calling thread).

#include "engine/render/RenderDevice.h"

#include <memory>
#include <string>

namespace engine {

/// The GL device for the current context, or null with `error` set when the context lacks what the renderer needs
/// (OpenGL 4.5 with compute shaders and persistent buffer mapping).
std::unique_ptr<RenderDevice> CreateGlDevice(std::string& error);

} // namespace engine
