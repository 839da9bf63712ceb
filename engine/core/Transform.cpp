/*
 * Derives world position, rotation, scale and matrix by recursion up the parent chain, and turns
 * world values given to the setters back into local ones, which are all that is stored. Nothing is
 * cached, so children follow a moved parent with no update step, and reads cost more the deeper
 * the object sits.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::Parent() const {
    const GameObject* owner = GetGameObject();
    return owner != nullptr && owner->Parent() != nullptr ? owner->Parent()->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    _localRotation = parent != nullptr ? Quaternion::Inverse(parent->Rotation()) * rotation : rotation;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    const Matrix4 local = Matrix4::TRS(LocalPosition(), _localRotation, _localScale);
    const Transform* parent = Parent();
    // Points pass through the rightmost matrix first: local, then the parent's.
    return parent != nullptr ? parent->LocalToWorldMatrix() * local : local;
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    _localRotation = (_localRotation * Quaternion::Euler(eulerDegrees)).Normalized();
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // The offset from point is turned and added back: from (1, 0, 0), a half turn about the y axis
    // through the origin gives (-1, 0, 0).
    SetPosition(point + turn * (Position() - point));
    // Normalised so that many small turns do not drift off unit length.
    SetRotation((turn * Rotation()).Normalized());
}

}  // namespace engine
