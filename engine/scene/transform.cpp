/*
 * Derives world poses from values relative to the parent, and edits the parent and child links. A
 * changed local value or parent takes a new number from a shared counter. The cached matrix,
 * inverse and rotation compare the largest number on the chain of parents with the one they were
 * made at, so moving a parent need not touch its descendants. SetParent and SetSiblingIndex finish
 * by telling the World, which passes the change on.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes one path segment per round and follows the first child with that name, without trying a
// later namesake if the rest fails. For "a/b" it finds "a", then looks for "b" among that child's
// children. A missing segment or an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->sceneObject()->GetName() == head) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Relies on parent_ and the parent's children_ being kept in step: the search must find this
    // transform, as erasing end() is undefined.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    Moved();
    parentEpoch_.fetch_add(1, std::memory_order_relaxed);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose has to be read before the detach, while the old chain of parents still
    // exists.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    // A former root gets its new version number here, since DetachFromParent returns early without
    // a parent.
    Moved();
    parentEpoch_.fetch_add(1, std::memory_order_relaxed);
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (newParent) {
            const Vector3 ps = newParent->lossyScale();
            // Dividing per axis undoes the parent's scale: a world scale of 6 under a parent of 3
            // becomes a local 2. A parent axis of zero cannot be undone, so the local value is set
            // to 0.
            Assign(localScale_,
                   Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0));
        } else {
            Assign(localScale_, worldScale);
        }
    }
    world().OnReparented(*sceneObject());
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return world().RootSiblingIndex(*sceneObject());
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The limit is the sibling count without this transform. Moving A to 2 in A, B, C leaves B, C
    // and puts A at the end; SetAsLastSibling passes 3, which is clamped to the same place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    world().OnSiblingOrderChanged(*sceneObject());
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    const uint64_t version = worldVersion();
    // Version numbers start at 1, so the initial 0 in the cache cannot match and the first call
    // computes the rotation.
    if (worldRotationVersion_ != version) {
        worldRotation_ = parent_->rotation() * localRotation_;
        worldRotationVersion_ = version;
    }
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::SetPosition(const Vector3& p) {
    Assign(localPosition_, parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalising
    // keeps rounding errors from building up over repeated sets.
    Assign(localRotation_, parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Recurses to the root and comes back with the largest version on the chain. If a child has 5 and
// its parent goes from 3 to 7, the result moves from 5 to 7, and the child's matrix is rebuilt
// although its own number did not change.
const Matrix4x4& Transform::WorldMatrix(uint64_t& version) const {
    if (!parent_) {
        version = version_;
        if (worldMatrixVersion_ != version) {
            worldMatrix_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
            worldMatrixVersion_ = version;
        }
        return worldMatrix_;
    }
    const Matrix4x4& parentMatrix = parent_->WorldMatrix(version);
    if (version_ > version) version = version_;
    if (worldMatrixVersion_ != version) {
        worldMatrix_ = parentMatrix * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        worldMatrixVersion_ = version;
    }
    return worldMatrix_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    uint64_t version = 0;
    return WorldMatrix(version);
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    uint64_t version = 0;
    const Matrix4x4& world = WorldMatrix(version);
    if (inverseVersion_ != version) {
        inverse_ = world.inverse();
        inverseVersion_ = version;
    }
    return inverse_;
}

void Transform::Rotate(const Vector3& e) {
    Assign(localRotation_, (localRotation_ * Quaternion::Euler(e.x, e.y, e.z)).normalized());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
