/*
 * Keeps the scene tree linked both ways, so that active state, ancestry and world placement follow
 * from the parent chain. SetActive and SetParent change the state first and tell the runtime
 * afterwards, so it sees the finished tree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    // A chain that is active throughout is not enough: an object whose life has ended still reads
    // as inactive.
    return IsAlive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    runtime_->OnActiveChanged(*this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A hierarchy with a loop would make every walk up or down endless.
    ZB_ASSERT(parent != this && !(parent && parent->IsChildOf(*this)),
              "an object parented under itself or one of its descendants");
    // Read before relinking, because world values depend on the parent chain.
    const Vec3 worldPos = transform_.position();
    const float worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis gives 0
        // instead of a division by zero.
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::One();
        transform_.SetLocalScale({ps.x != 0.f ? worldScale.x / ps.x : 0.f, ps.y != 0.f ? worldScale.y / ps.y : 0.f,
                                  ps.z != 0.f ? worldScale.z / ps.z : 0.f});
    } else {
        transform_.Touch();
    }
    // The new ancestors may switch this object on or off though its own flag is unchanged.
    runtime_->OnActiveChanged(*this);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->owner_ = this;
    contactCalls_ |= component->contactCalls_;
    frameCalls_ |= component->frameCalls_;
    // Taken before the move empties the pointer; it stays valid if the vector grows, as the
    // component itself does not move.
    Component& ref = *component;
    components_.push_back(std::move(component));
    ref.OnAttached();
    runtime_->OnComponentAttached(ref);
    return ref;
}

}  // namespace engine
