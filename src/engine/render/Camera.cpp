/*
 * Validates the lens settings and answers which cameras are in use. OnEnable and OnDisable keep
 * RenderRegistry's camera list up to date, and Main and AllCameras filter that list. Render goes
 * straight to CameraRenderer without consulting it, which is why a disabled camera can still be
 * drawn.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void Camera::SetFieldOfView(float degrees) {
    // The negated range also rejects NaN, which fails both comparisons.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        throw std::invalid_argument("A camera's field of view lies between 0 and 180 degrees.");
    }
    _fieldOfView = degrees;
}

void Camera::SetNearClipPlane(float metres) {
    if (!(metres > 0.0f)) {
        throw std::invalid_argument("A camera's near clip distance must be positive.");
    }
    _near = metres;
}

// The near distance is not compared here, so the two can be set in either order; ProjectionMatrix
// pushes the far plane out where needed.
void Camera::SetFarClipPlane(float metres) {
    if (!(metres > 0.0f)) {
        throw std::invalid_argument("A camera's far clip distance must be positive.");
    }
    _far = metres;
}

void Camera::Render() {
    CameraRenderer::Render(*this);
}

void Camera::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Cameras(), this);
}

void Camera::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Cameras(), this);
}

// If several cameras are marked main, the one listed first in the registry wins, whatever its
// depth.
Camera* Camera::Main() {
    for (Camera* camera : RenderRegistry::Cameras()) {
        if (camera->_isMain && camera->IsActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : RenderRegistry::Cameras()) {
        if (camera->IsActiveAndEnabled()) {
            cameras.push_back(camera);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

int Camera::AllCamerasCount() {
    return static_cast<int>(AllCameras().size());
}

} // namespace engine
