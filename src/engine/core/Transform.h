#pragma once

#include "engine/math/Matrix.h"

#include <cstdint>

namespace engine {

class GameObject;

/// Position, rotation and scale of a game object relative to its parent (or the world for roots).
/// Every game object has exactly one, owned by it.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return _owner; }
    /// The parent's transform, or nullptr for a root object.
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Position() const;
    Quaternion Rotation() const;
    /// World scale, ignoring skew from rotated non-uniform parents.
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    /// Local point to world point (position, rotation and scale).
    Vector3 TransformPoint(const Vector3& point) const;
    /// World point to local point.
    Vector3 InverseTransformPoint(const Vector3& point) const;
    /// Local direction to world direction (rotation only).
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    /// Local vector to world vector (rotation and scale).
    Vector3 TransformVector(const Vector3& vector) const;

    /// Turns so that +Z points at `target` (world space).
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::Up);
    /// Turns by Euler angles in local space (degrees).
    void Rotate(const Vector3& eulerDegrees);
    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }

    /// A stamp that grows whenever this transform or one of its ancestors changes (colliders and renderers
    /// compare it with the stamp they last synchronised to).
    std::uint64_t ChangeStamp() const;
    /// The newest stamp given to any transform in the process: when it has not grown since a caller last looked,
    /// no transform anywhere has changed (physics uses it to skip re-reading every collider's pose).
    static std::uint64_t LatestChangeStamp();

private:
    friend class GameObject;
    void Touch();

    GameObject& _owner;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    std::uint64_t _stamp = 0;
};

} // namespace engine
