#pragma once

#include <cassert>
#include <memory>
#include <utility>
#include <vector>

enum class TOperation { opInsert, opRemove };

// The base of the library's components. A component may have an owner,
// which frees it: components made with MakeOwned belong to their owner and
// die with it, last made first. A component without an owner belongs to
// whoever made it (usually through a std::unique_ptr).
//
// FreeNotification links two components so that each hears of the other's
// destruction through Notification, and can drop its reference in time.
class TComponent {
public:
    explicit TComponent(TComponent* AOwner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // Makes a component owned by `owner` and returns it; the owner frees it.
    template <typename T, typename... Args>
    static T& MakeOwned(TComponent& owner, Args&&... args) {
        auto component = std::make_unique<T>(&owner, std::forward<Args>(args)...);
        T& made = *component;
        owner.InsertComponent(std::move(component));
        return made;
    }

    // Frees one of the components this component owns, before its time.
    void DestroyComponent(TComponent& component);

    TComponent* Owner() const { return fOwner; }
    std::size_t ComponentCount() const { return fComponents.size(); }
    TComponent& Components(std::size_t index) const {
        assert(index < fComponents.size());
        return *fComponents[index];
    }

    // Asks to be told (through Notification with opRemove) when
    // `AComponent` is destroyed; it is told of this one's destruction too.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Loading: while a component is built from a description, its setters
    // only store values; whatever needs a window or another component waits
    // for Loaded. Components made owned by a loading owner start loading.
    bool IsLoading() const { return fLoading; }
    void BeginLoading() { fLoading = true; }
    // Calls Loaded on this component and then on each component it owns, in
    // creation order, as far as they are still loading.
    virtual void EndLoading();

protected:
    // The end of loading; overrides call this first, which clears the state.
    virtual void Loaded();

    // Called when an owned component is inserted or removed, and when a
    // component linked by FreeNotification is destroyed.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    void InsertComponent(std::unique_ptr<TComponent> component);
    void ForgetFreeNotification(TComponent* AComponent);

    TComponent* fOwner;
    std::vector<std::unique_ptr<TComponent>> fComponents;
    std::vector<TComponent*> fFreeNotifies;
    bool fLoading = false;
};
