/*
 * Answers the tool kinds' questions about the player afresh at each call: object, body and motion
 * controller come through the owning tool controller, the time from the game clock and the aim
 * from the bound camera.
 */
#include "tools/kinds/ToolContext.h"

#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace velmora {

ToolContext::ToolContext(ToolController& owner) : tools(owner) {}

engine::GameObject& ToolContext::Player() const {
    return tools.GetGameObject();
}

engine::Transform& ToolContext::Body() const {
    return tools.GetTransform();
}

FirstPersonController* ToolContext::Motion() const {
    return Player().GetComponent<FirstPersonController>();
}

float ToolContext::Now() const {
    return static_cast<float>(engine::Time::time());
}

engine::Ray ToolContext::Aim() const {
    // The zero ray points nowhere, so code that needs a real aim tests `camera` itself.
    if (camera == nullptr) {
        return engine::Ray(engine::Vec3::Zero, engine::Vec3::Zero);
    }
    const engine::Transform& eye = camera->GetTransform();
    // The ray normalises its direction and leaves a (nearly) zero one zero.
    return engine::Ray(eye.Position(), eye.Forward());
}

} // namespace velmora
