/*
 * Keeps two kinds of link between components. Ownership is a vector of unique_ptrs that frees the
 * owned components. Free-notification is a two-way list of raw pointers that each side clears when
 * the other dies. Destruction first tells every linked component, then frees the owned ones
 * last-made-first, notifying itself of each removal before that component dies.
 */
#include "ui/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : fOwner(AOwner) {}

TComponent::~TComponent() {
    // Whoever holds a reference to this component hears of its end first,
    // while it is still whole.
    const std::vector<TComponent*> notifies = std::exchange(fFreeNotifies, {});
    for (TComponent* other : notifies) {
        // The other side drops this component from its list first, so it never calls back into it
        // later.
        other->ForgetFreeNotification(this);
        other->Notification(this, TOperation::opRemove);
    }
    while (!fComponents.empty()) {
        // Taken out of the vector before the notification, so a Notification override no longer
        // finds it among the owned components.
        std::unique_ptr<TComponent> last = std::move(fComponents.back());
        fComponents.pop_back();
        Notification(last.get(), TOperation::opRemove);
        last.reset();
    }
}

void TComponent::InsertComponent(std::unique_ptr<TComponent> component) {
    TComponent* inserted = component.get();
    // A component inserted while its owner loads starts loading too.
    if (fLoading) inserted->fLoading = true;
    fComponents.push_back(std::move(component));
    Notification(inserted, TOperation::opInsert);
}

void TComponent::DestroyComponent(TComponent& component) {
    const auto found = std::find_if(fComponents.begin(), fComponents.end(),
                                    [&](const std::unique_ptr<TComponent>& owned) { return owned.get() == &component; });
    if (found == fComponents.end()) return;
    // Notification gets a component that is still alive; it is destroyed only when `removed` goes
    // out of scope.
    std::unique_ptr<TComponent> removed = std::move(*found);
    fComponents.erase(found);
    Notification(removed.get(), TOperation::opRemove);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    // Null and self are ignored; both lists are checked for duplicates, so repeated calls add no
    // second entry.
    if (!AComponent || AComponent == this) return;
    if (std::find(fFreeNotifies.begin(), fFreeNotifies.end(), AComponent) == fFreeNotifies.end()) {
        fFreeNotifies.push_back(AComponent);
    }
    auto& theirs = AComponent->fFreeNotifies;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    ForgetFreeNotification(AComponent);
    AComponent->ForgetFreeNotification(this);
}

void TComponent::ForgetFreeNotification(TComponent* AComponent) {
    std::erase(fFreeNotifies, AComponent);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::EndLoading() {
    if (fLoading) Loaded();
    // Loaded may make or free components; index and count are read afresh.
    for (std::size_t index = 0; index < fComponents.size(); ++index) {
        if (fComponents[index]->fLoading) fComponents[index]->Loaded();
    }
}

void TComponent::Loaded() { fLoading = false; }
