#pragma once

#include "tools/visuals/HeldToolSway.h"

#include "progression/ToolId.h"

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace velmora {

class IAuthoredToolArt;

/// The held tool in the player's view, on a node under the camera: one model per tool at a fixed pose in front of
/// and below the eye, with a walking sway, a tilt-in on equip and a kick after a scoop, and the intake where flying
/// coins enter. The plain models are the shovel, the magnet (shrunk for the tiny magnet) and the vacuum; authored
/// models are listed per tool. Local axes: x right, y up, z forward along the view; metres and degrees.
/// Main thread only.
class HeldToolDisplay : public engine::Component {
public:
    /// An authored model listed for one tool.
    struct AdditionalVisual {
        ToolId tool = ToolId::Hands;
        engine::GameObject* visual = nullptr;
    };

    /// Longest side of the resource shovel and magnet, metres.
    static constexpr float ShovelLength = 1.45f;
    static constexpr float MagnetLength = 0.58f;
    /// Scale of the magnet when it stands for the tiny magnet.
    static constexpr float TinyMagnetScale = 0.32f;

    /// Scene authoring: the plain models (any may be null); applies the poses, records the rest rotation and shows
    /// the hands.
    void Configure(engine::GameObject* shovel, engine::GameObject* magnet, engine::GameObject* vacuum);
    /// Scene authoring: the authored models, at most one per tool; shows the hands again.
    void ConfigureAdditional(std::vector<AdditionalVisual> visuals);

    /// Shows the model of `tool`; nothing when it is already shown. The hands and every tool without a model show
    /// nothing.
    void Show(ToolId tool);
    /// The tool shown now; none before the first `Show`.
    std::optional<ToolId> ShownTool() const { return _shownTool; }
    /// Where flying coins for the shown tool enter: an authored model's intake, the magnet's "Intake" (or the magnet
    /// itself), else null (the caller then uses the camera).
    engine::GameObject* ActiveIntake() const;
    /// Starts the 18-degree kick when the shown model is a plain one.
    void PlayScoop();
    /// Turns the shown authored gun (railgun, shotgun, prism rail) so that its barrel, its -z axis from the intake,
    /// points at the world point `target`.
    void AimActiveTool(const engine::Vector3& target);
    /// Once: replaces the shovel and the magnet by the resource models sized in code, then shows the hands. Throws
    /// std::runtime_error "Missing supplied tool mesh: Resources/<path>" when a resource has no template.
    void UseResourceMeshes();
    /// Puts every model at its hold pose (and an authored one at its scale).
    void ApplyHeldPoses();

    /// The authored model shown now, or null.
    IAuthoredToolArt* ActiveArt() const { return _activeArt; }
    engine::GameObject* ShovelVisual() const { return _shovelVisual; }
    engine::GameObject* MagnetVisual() const { return _magnetVisual; }
    engine::GameObject* VacuumVisual() const { return _vacuumVisual; }
    /// The motion state stepped each frame.
    const HeldToolSway& Sway() const { return _sway; }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::GameObject& BuildResourceModel(std::string_view path, std::string_view label, float length,
                                           bool withIntake);
    void FindPlayerRoot();

    engine::GameObject* _shovelVisual = nullptr;
    engine::GameObject* _magnetVisual = nullptr;
    engine::GameObject* _vacuumVisual = nullptr;
    std::vector<AdditionalVisual> _additionalVisuals;
    std::optional<ToolId> _shownTool;
    engine::Quaternion _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 _magnetScale{0.0f};
    engine::GameObject* _playerRoot = nullptr;
    engine::Vector3 _lastPosition{0.0f};
    HeldToolSway _sway;
    bool _resourceMeshesLoaded = false;
    IAuthoredToolArt* _activeArt = nullptr;
};

} // namespace velmora
