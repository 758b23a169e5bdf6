#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {
namespace {
std::uint64_t& LatestStamp() {
    static std::uint64_t stamp = 0;
    return stamp;
}
std::uint64_t NextStamp() {
    return ++LatestStamp();
}
} // namespace

std::uint64_t Transform::LatestChangeStamp() {
    return LatestStamp();
}

Transform* Transform::Parent() const {
    GameObject* parent = _owner.Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::Touch() {
    _stamp = NextStamp();
}

void Transform::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& rotation) {
    _localRotation = glm::normalize(rotation);
    Touch();
}
void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    Touch();
}
Vector3 Transform::LocalEulerAngles() const {
    return Quat::EulerAngles(_localRotation);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quat::Euler(degrees));
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(_localPosition) : _localPosition;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * _localRotation : _localRotation;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* parent = Parent();
    SetLocalRotation(parent != nullptr ? Quat::Inverse(parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::EulerAngles() const {
    return Quat::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quat::Euler(degrees));
}

Vector3 Transform::Forward() const {
    return Rotation() * Vec3::Forward;
}
Vector3 Transform::Right() const {
    return Rotation() * Vec3::Right;
}
Vector3 Transform::Up() const {
    return Rotation() * Vec3::Up;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    const Matrix4x4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Mat4::MultiplyPoint(LocalToWorldMatrix(), point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Mat4::MultiplyPoint(WorldToLocalMatrix(), point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quat::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return Mat4::MultiplyVector(LocalToWorldMatrix(), vector);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - Position();
    if (glm::dot(direction, direction) > 1e-12f) {
        SetRotation(Quat::LookRotation(direction, worldUp));
    }
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    SetLocalRotation(_localRotation * Quat::Euler(eulerDegrees));
}

std::uint64_t Transform::ChangeStamp() const {
    std::uint64_t stamp = _stamp;
    for (const Transform* node = Parent(); node != nullptr; node = node->Parent()) {
        stamp = std::max(stamp, node->_stamp);
    }
    return stamp;
}

} // namespace engine
