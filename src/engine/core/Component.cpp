/*
 * Passes a component's requests through its owning object to the runtime. owner_ starts null and
 * is dereferenced unchecked, so the component must be attached to an object first.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Runtime& Component::runtime() const { return owner_->runtime(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored before the runtime is told, so isActiveAndEnabled already reflects the
    // new value there.
    owner_->runtime().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return IsAlive() && enabled_ && owner_->activeInHierarchy(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    return owner_->runtime().StartSequence(*this, std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) { handle.Stop(); }

void Component::StopAllSequences() { owner_->runtime().StopSequencesOf(*this); }

SequenceHandle Component::Invoke(std::function<void()> action, float seconds) {
    return StartSequence(DelayedCall(std::move(action), seconds));
}

}  // namespace engine
