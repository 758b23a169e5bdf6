#pragma once

namespace engine {
class GameObject;
}

namespace velmora {

/// What the held-tool display needs of an authored tool model: the node its flying coins enter. Implemented by the
/// animation component on the model's root.
class IAuthoredToolArt {
public:
    virtual ~IAuthoredToolArt() = default;

    /// The model's coin intake ("SOCKET_Intake"), or null when it has none.
    virtual engine::GameObject* Intake() const = 0;
};

} // namespace velmora
