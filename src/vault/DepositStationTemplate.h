#pragma once

#include <memory>

namespace engine {
class AnimationClip;
class GameObject;
} // namespace engine

namespace velmora {

/// The deposit station as a template, built in the station's local frame with its front (counter, tray and lamp)
/// towards -z: a console under a hopper with one box collider, the seven-digit counter, the activity lamp, a hidden
/// game coin as the path coins' template, the coin path from drop to hidden and the one-second deposit animation
/// (flap, press and roller).
class DepositStationTemplate {
public:
    /// Builds the station on `root`: `DepositMachine` and its configured `DepositMachineVisual`.
    static void Build(engine::GameObject& root);
    /// The deposit animation shared by every station; sampled at 0 it is the model's rest pose.
    static std::shared_ptr<const engine::AnimationClip> DepositClip();
};

} // namespace velmora
