#pragma once

#include "engine/core/Object.h"

#include <memory>

namespace engine {

/// A reference to an object that may be destroyed: reads as empty once the object is gone, never dangling.
template <class T> class Weak {
public:
    Weak() = default;
    Weak(T* object) : _object(object), _life(object != nullptr ? object->LifeToken() : std::weak_ptr<const void>{}) {}
    Weak(T& object) : Weak(&object) {}

    /// The object, or nullptr after its destruction.
    T* Get() const { return _life.expired() ? nullptr : _object; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { *this = Weak(); }
    bool operator==(const Weak& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _object = nullptr;
    std::weak_ptr<const void> _life;
};

} // namespace engine
