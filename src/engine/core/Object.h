#pragma once
// Base of everything that lives in a scene (game objects and components) and
// the weak reference through which such a thing is held by others.
//
// Every Object owns a life token. Destroying the object drops the token, so a
// Ref<T> that pointed at it reads as absent from then on, even if the memory
// is later reused for another object: the token, not the address, decides.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A serial number unique over the whole run; never reused.
    uint64_t InstanceId() const { return id_; }
    // False once the object has been destroyed (or is being torn down).
    bool IsAlive() const { return life_ != nullptr; }

protected:
    // Ends the object's life: every Ref to it reads as absent from now on.
    void EndLife() { life_.reset(); }

private:
    template <typename T> friend class Ref;
    std::weak_ptr<void> LifeToken() const { return life_; }

    std::shared_ptr<void> life_;
    uint64_t id_;
};

// A non-owning reference to an Object (or a class derived from it) that
// reads as absent once its target has been destroyed.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : life_(other.life_), ptr_(other.ptr_), id_(other.id_) {}

    void Reset(T* target = nullptr) {
        if (target && static_cast<const Object*>(target)->IsAlive()) {
            life_ = static_cast<const Object*>(target)->LifeToken();
            ptr_ = target;
            id_ = static_cast<const Object*>(target)->InstanceId();
        } else {
            life_.reset();
            ptr_ = nullptr;
            id_ = 0;
        }
    }

    // The target, or nullptr when there is none or it has been destroyed.
    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity is the instance id, so a destroyed target never equals a new
    // object that happens to live at the same address.
    uint64_t Id() const { return Get() ? id_ : 0; }
    bool operator==(const Ref& other) const { return Id() == other.Id(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <typename U> friend class Ref;
    std::weak_ptr<void> life_;
    T* ptr_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
