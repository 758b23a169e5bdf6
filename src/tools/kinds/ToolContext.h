#pragma once

#include "tools/CoinTransfer.h"

#include "engine/math/Ray.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class FirstPersonController;
class GameAudio;
class GameProgressManager;
class IPlayerHud;
class PlayerWorldRaycast;
class ToolController;

/// Everything a tool kind may touch, named in one place: the run state, the coin field, the casts from the player's
/// body, the camera, the sounds, the display, the one coin transfer into the bag, and the controller's shared steps
/// (the held row, collection, flights, effects and messages). The tool controller owns it and binds it when it is
/// wired; every service may be null until then. Main thread only.
struct ToolContext {
    explicit ToolContext(ToolController& owner);

    /// The shared steps every kind uses: the held and effective rows, the collection into the bag, the flights, the
    /// effect lines and the equipment message.
    ToolController& tools;
    engine::Camera* camera = nullptr;
    CoinFieldManager* coinField = nullptr;
    GameProgressManager* run = nullptr;
    GameAudio* audio = nullptr;
    IPlayerHud* hud = nullptr;
    /// The filtered casts every aim goes through; the controller's, so the hit buffer is shared.
    PlayerWorldRaycast* casts = nullptr;
    /// Every coin a kind puts into the bag goes through this.
    CoinTransfer coins;

    /// The player's object the controller sits on, and its transform (the body the casts start from).
    engine::GameObject& Player() const;
    engine::Transform& Body() const;
    /// The body's first-person controller beside the tools (its slams, leaps and kicks), or null.
    FirstPersonController* Motion() const;
    /// Game time, seconds, read from the game clock.
    float Now() const;
    /// The eye's ray along the camera's forward; a zero ray without a camera.
    engine::Ray Aim() const;
};

} // namespace velmora
