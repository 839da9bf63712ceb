#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// Position, rotation and scale of a game object relative to its parent. Every game object has
// exactly one, its first component; the hierarchy itself lives on GameObject. World values are
// computed through the parent chain on each call.
class Transform : public ComponentOf<Transform> {
public:
    Transform() = default;
    Transform(const Transform&) = default;

    // The parent object's transform, or null for a root.
    Transform* Parent() const;

    virtual Vector3 LocalPosition() const { return _localPosition; }
    virtual void SetLocalPosition(const Vector3& position) { _localPosition = position; }
    Vector3 Position() const;
    void SetPosition(const Vector3& position);

    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation) { _localRotation = rotation; }
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { _localRotation = Quaternion::Euler(degrees); }
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) { _localScale = scale; }
    // The world scale, ignoring the skew a rotated parent with uneven scale can add.
    Vector3 LossyScale() const;

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& localPoint) const { return LocalToWorldMatrix().MultiplyPoint(localPoint); }
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const {
        return WorldToLocalMatrix().MultiplyPoint(worldPoint);
    }
    Vector3 TransformDirection(const Vector3& localDirection) const { return Rotation() * localDirection; }

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    // Turns about the object's own axes: local rotation = local rotation * Euler(degrees).
    void Rotate(const Vector3& eulerDegrees);
    // Orbits a world point about a world axis, turning the object by the same angle.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

private:
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
};

}  // namespace engine
