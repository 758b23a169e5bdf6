#pragma once

namespace engine {

/// Which way a line or trail faces: the camera, or its object's forward axis (lying flat in its xy plane).
enum class LineAlignment : int { View = 0, TransformZ = 1 };

/// How texture u runs along a line: 0..1 over its whole length, or once per metre.
enum class LineTextureMode : int { Stretch = 0, Tile = 1 };

} // namespace engine
