#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

// Position, rotation and scale of a SceneObject, relative to its parent. Every object has exactly one.
class Transform final : public Component {
public:
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view childName) const;  // direct children; "a/b" walks down
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    // worldPositionStays keeps the world pose (the local values change to match).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) { Assign(localPosition_, p); }
    void SetLocalRotation(const Quaternion& q) { Assign(localRotation_, q); }
    void SetLocalScale(const Vector3& s) { Assign(localScale_, s); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { Assign(localRotation_, Quaternion::Euler(e.x, e.y, e.z)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(const Vector3& worldPosition);
    void SetRotation(const Quaternion& worldRotation);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 up() const { return rotation() * Vector3::up; }
    Vector3 right() const { return rotation() * Vector3::right; }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vector3& eulerDegrees);  // about the local axes
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up);

    // Changes whenever any transform gets another parent (caches of values that depend on the
    // chain of parents key on it).
    static uint64_t parentEpoch() { return parentEpoch_.load(std::memory_order_relaxed); }

    // Grows whenever this transform's world pose may have changed: its own local values or parent,
    // or those of any transform above it. Values set again unchanged leave it. A cache of something
    // made from the world pose keeps the figure it was made at and compares.
    uint64_t worldVersion() const {
        uint64_t v = version_;
        for (const Transform* t = parent_; t; t = t->parent_)
            v = t->version_ > v ? t->version_ : v;
        return v;
    }

private:
    friend class SceneObject;
    friend class World;
    void DetachFromParent();

    // Every change takes a number from one counter, so the largest along a chain of parents grows
    // whenever anything on it changes, a new parent included. Values set again unchanged (layout
    // does that each frame) change nothing.
    template <class V>
    void Assign(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        Moved();
    }
    void Moved() { version_ = NextVersion(); }
    static uint64_t NextVersion() { return versions_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The cached world matrix, brought up to date; `version` is set to worldVersion().
    const Matrix4x4& WorldMatrix(uint64_t& version) const;

    static inline std::atomic<uint64_t> versions_{0};
    static inline std::atomic<uint64_t> parentEpoch_{1};
    uint64_t version_ = NextVersion();
    mutable uint64_t worldMatrixVersion_ = 0;
    mutable uint64_t worldRotationVersion_ = 0;
    mutable uint64_t inverseVersion_ = 0;
    mutable Matrix4x4 worldMatrix_;
    mutable Matrix4x4 inverse_;  // of worldMatrix_
    mutable Quaternion worldRotation_;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
};

}  // namespace engine
