#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Frustum.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <memory>
#include <vector>

namespace engine {

class RenderTexture;

/// What a camera clears before it draws. Without a sky, Skybox clears to the background colour as SolidColor does.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// A perspective view of the scene, drawn every frame while enabled (in `Depth` order, lower first) into the
/// window or its target texture. A disabled camera draws only when `Render` is called.
///
/// Spaces: viewport coordinates run 0..1 across the camera's rectangle from its bottom-left corner, with z the
/// distance in metres in front of the camera (along its forward axis); screen coordinates are pixels of the
/// target from its bottom-left corner, with the same z.
class Camera : public Component {
public:
    /// Vertical field of view in degrees (0 < fov < 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    /// Near and far clip distances in metres (0 < near < far).
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    void SetNearClipPlane(float metres);
    void SetFarClipPlane(float metres);

    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }

    /// Draw order among cameras: lower first, so higher ones draw over them.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }

    /// The part of the target drawn into, in 0..1 of its size, with (x, y) the lower-left corner.
    const Rect& ViewportRect() const { return _rect; }
    void SetViewportRect(const Rect& rect) { _rect = rect; }

    /// Where the camera draws: a render target, or the window when null.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _targetTexture = std::move(target); }

    /// Layers (bit n for layer n) whose objects the camera draws; every layer at first.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }

    /// Drawing into a high-dynamic-range buffer (colours above 1 survive until post-processing).
    bool AllowHDR() const { return _allowHDR; }
    void SetAllowHDR(bool allow) { _allowHDR = allow; }
    /// Whether post-processing volumes apply to this camera (off at first).
    bool RenderPostProcessing() const { return _renderPostProcessing; }
    void SetRenderPostProcessing(bool on) { _renderPostProcessing = on; }
    /// Layers whose post-processing volumes affect this camera; layer 0 at first.
    int VolumeLayerMask() const { return _volumeLayerMask; }
    void SetVolumeLayerMask(int mask) { _volumeLayerMask = mask; }

    /// The camera `Main()` returns (scenes mark their player camera).
    bool IsMainCamera() const { return _isMain; }
    void SetIsMainCamera(bool main) { _isMain = main; }

    /// Size of the drawn rectangle in pixels (at least 1 x 1).
    int PixelWidth() const;
    int PixelHeight() const;
    /// The drawn rectangle in target pixels.
    Rect PixelRect() const;
    /// Width over height of the drawn rectangle.
    float Aspect() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    /// Projection times world-to-camera: the matrix of the camera's view volume.
    Matrix4x4 CullingMatrix() const;
    /// The six planes of the view volume (inward normals), for Frustum::TestPlanesAABB.
    FrustumPlanes CalculateFrustumPlanes() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    /// The ray from the near plane through a viewport (x, y) point, away from the camera; z is ignored.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    /// Draws the camera now, enabled or not (benchmarks, offscreen pictures).
    void Render();

    /// The first enabled camera marked main, or nullptr.
    static Camera* Main();
    /// Enabled cameras of active objects, by depth (ties in enabling order).
    static std::vector<Camera*> AllCameras();
    static int AllCamerasCount();

    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    float _depth = 0.0f;
    Rect _rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> _targetTexture;
    int _cullingMask = -1;
    bool _allowHDR = true;
    bool _renderPostProcessing = false;
    int _volumeLayerMask = 1;
    bool _isMain = false;
};

} // namespace engine
