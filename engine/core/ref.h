#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/assert.h"
#include "engine/core/object.h"

namespace engine {

// A handle to an engine object that reads as null once the object has been destroyed. Keep these,
// never raw pointers, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const { return (ptr_ && life_->alive) ? ptr_ : nullptr; }
    // Reaching through a handle whose object is gone is a bug; test it with Get() or bool first.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    // True when the handle was set and its object has since been destroyed.
    bool IsStale() const { return ptr_ && !life_->alive; }
    void Reset(T* object = nullptr) {
        ptr_ = object;
        if (object)
            life_ = static_cast<const Object*>(object)->GetLifetime();
        else
            life_.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* Checked() const {
        T* object = Get();
        SY_ASSERT(object,
                  ptr_ ? "dereferencing a Ref whose object was destroyed" : "dereferencing a null Ref");
        return object;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

// True when the object is present: not null and not destroyed.
template <class T>
bool IsPresent(const T* object) {
    return object && static_cast<const Object*>(object)->IsAlive();
}

}  // namespace engine
