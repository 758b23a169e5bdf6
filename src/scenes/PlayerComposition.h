#pragma once

#include "engine/math/Vector.h"

namespace engine {
class Camera;
class CharacterController;
class GameObject;
class Scene;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class CosmeticCoinPool;
class FirstPersonController;
class GameAudio;
class GameProgressManager;
class HeldToolDisplay;
class IPlayerHud;
class PlayerInteraction;
class ToolController;

/// The services a level hands the player; any may be null.
struct PlayerServices {
    CoinFieldManager* coinField = nullptr;
    GameProgressManager* progress = nullptr;
    GameAudio* audio = nullptr;
    IPlayerHud* hud = nullptr;
    /// The flying coins that show collected coins entering the held tool.
    CosmeticCoinPool* flyingCoins = nullptr;
};

/// The parts of a composed player.
struct PlayerParts {
    engine::GameObject* object = nullptr;
    engine::CharacterController* controller = nullptr;
    engine::Camera* camera = nullptr;
    FirstPersonController* body = nullptr;
    ToolController* tools = nullptr;
    PlayerInteraction* interaction = nullptr;
    HeldToolDisplay* display = nullptr;
};

/// The player of every level, composed once with the level's services: an object on the layer the world casts
/// skip, standing with its feet at `feet` and facing `yawDegrees` about the vertical (0 looks along +z); a capsule
/// of 1.8 m by 0.35 m with the controller's step and slope; the main camera 1.6 m above the feet (70 degrees
/// vertical, near plane 0.05 m) with the held-tool display under it (the plain vacuum made here); then the body, the
/// tools and the interaction, created and initialised in that order so the body moves first each frame and a use aims
/// where the frame shows the crosshair.
class PlayerComposition {
public:
    PlayerComposition() = delete;

    static constexpr float CapsuleHeight = 1.8f;
    static constexpr float CapsuleRadius = 0.35f;
    static constexpr float EyeHeight = 1.6f;
    static constexpr float NearPlane = 0.05f;
    static constexpr float FieldOfView = 70.0f;

    static PlayerParts Compose(engine::Scene& scene, const engine::Vector3& feet, float yawDegrees,
                               const PlayerServices& services);
};

} // namespace velmora
