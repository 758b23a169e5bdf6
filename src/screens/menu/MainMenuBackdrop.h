#pragma once

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <memory>

namespace engine {
class Camera;
class GameObject;
struct PostProcessProfile;
} // namespace engine

namespace velmora {

class MenuCoinCarpet;

/// The 3D view behind the main menu: a slow drift of the scene's camera while its field of view widens over the
/// first minutes, a warm post-processing atmosphere (bloom, colour adjustments, vignette) on an HDR camera, and
/// the coin carpet drawn every frame. It reacts to nothing: neither input nor the menu's state. Main thread only.
class MainMenuBackdrop : public engine::Component {
public:
    /// Metres ahead of the camera that it keeps looking at.
    static constexpr float FocusDistance = 16.0f;
    /// Field of view at the start and the widening it approaches, degrees.
    static constexpr float StartFieldOfView = 51.0f;
    static constexpr float FieldOfViewWidening = 5.0f;
    /// Priority of the atmosphere's volume over other volumes.
    static constexpr float AtmospherePriority = 100.0f;
    /// The object holding the atmosphere's volume.
    static constexpr const char* AtmosphereName = "Menu atmosphere";

    /// Scene authoring: the camera to move and the carpet to draw.
    void Configure(engine::Camera* camera, MenuCoinCarpet* coins);

    /// Builds the atmosphere once; nothing without a camera and a carpet.
    void PreparePresentation();
    /// Places the camera and sets its field of view for `elapsedSeconds` since the start.
    void UpdatePresentation(float elapsedSeconds);

    /// The profile of the atmosphere, once built.
    const std::shared_ptr<engine::PostProcessProfile>& Profile() const { return _menuProfile; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Weak<engine::Camera> _viewCamera;
    engine::Weak<MenuCoinCarpet> _carpet;
    float _elapsed = 0.0f;
    std::shared_ptr<engine::PostProcessProfile> _menuProfile;
    engine::Weak<engine::GameObject> _presentation;
    engine::Vector3 _cameraOrigin{0.0f};
    engine::Vector3 _cameraRight{1.0f, 0.0f, 0.0f};
    engine::Vector3 _cameraFocus{0.0f, 0.0f, 1.0f};
};

} // namespace velmora
