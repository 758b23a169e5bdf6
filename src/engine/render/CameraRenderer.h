#pragma once

// Engine-internal: one camera's render: collect, shadow, cull, sort, batch, draw, post-process.

namespace engine {

class Camera;

class CameraRenderer {
public:
    /// Renders `camera` now into its target texture or the window.
    static void Render(Camera& camera);
};

} // namespace engine
