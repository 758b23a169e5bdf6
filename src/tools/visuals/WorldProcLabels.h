#pragma once

#include "tools/ProcWidget.h"

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class Camera;
class GameObject;
namespace gui {
class Font;
class Text;
} // namespace gui
} // namespace engine

namespace velmora {

class ToolController;

/// The pop-up labels of the techniques and pickup effects, drawn as short texts that float above their world
/// points on a screen overlay (1120 x 800 reference, expand mode); at most four. Main thread only.
class WorldProcLabels : public engine::Component {
public:
    /// Seconds a label shows after its last change.
    static constexpr float Lifetime = 0.85f;

    /// How a label looks `age` seconds after its pop-in, `now` seconds of game time.
    struct Look {
        /// Still within its lifetime.
        bool Live = false;
        /// Canvas units above its anchor.
        float Lift = 0.0f;
        /// 0.75 -> 1.1 in 0.07 s, settling to 1.0 by 0.18 s.
        float Scale = 1.0f;
        /// The label colour's alpha factor: a fade-in over 0.035 s and a fade-out over the last 0.35 s.
        float Alpha = 0.0f;
    };
    static Look LookAt(const ProcWidget& label, float now);

    /// Binds the labels' owner and the camera, loads the font and makes the overlay; its object leaves the owner.
    void Initialize(ToolController& owner, engine::Camera* camera);
    /// Every frame after all updates: shows the owner's labels where their points lie on screen.
    void Present(float now);
    /// The text face `index` shows, or null while it was never made.
    const engine::gui::Text* Face(std::size_t index) const;

    void LateUpdate() override;

private:
    engine::gui::Text& CreateLabel();

    std::array<engine::gui::Text*, 4> _faces{};
    std::array<std::string, 4> _messages{};
    engine::Weak<ToolController> _owner;
    engine::Camera* _camera = nullptr;
    std::shared_ptr<engine::gui::Font> _font;
    engine::GameObject* _canvas = nullptr;
    int _languageRevision = -1;
};

} // namespace velmora
