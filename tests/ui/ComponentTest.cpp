/*
 * Tests component ownership and free notifications using Probe, which logs its own destruction and
 * drops its watched pointer when told that component is being removed. The tests check that an
 * owner frees its components last made first, after its own derived destructor. They also check
 * that a holder hears of a held component's destruction, and that RemoveFreeNotification stops
 * that notice.
 */
#include "ui/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its own destruction and the notifications it receives.
class Probe : public TComponent {
public:
    Probe(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner), fName(std::move(name)), fLog(log) {}
    // Logged from the derived destructor, so the log shows when that part of teardown ran.
    ~Probe() override { fLog.push_back("destroy " + fName); }

    Probe* fWatched = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        // Only removal of the watched component clears the reference; every other notification is
        // ignored.
        if (operation == TOperation::opRemove && component == fWatched) {
            fLog.push_back(fName + " drops its reference");
            fWatched = nullptr;
        }
    }

private:
    std::string fName;
    // A reference to the test's log, which must outlive the probe.
    std::vector<std::string>& fLog;
};

TEST(Component, OwnerFreesItsComponentsLastMadeFirst) {
    std::vector<std::string> log;
    {
        Probe owner(nullptr, "owner", log);
        Probe& first = TComponent::MakeOwned<Probe>(owner, "first", log);
        TComponent::MakeOwned<Probe>(owner, "second", log);
        EXPECT_EQ(first.Owner(), &owner);
        EXPECT_EQ(owner.ComponentCount(), 2u);
    }
    // The owner's own derived destructor logs first, then the owned probes go in reverse order of
    // creation.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy owner", "destroy second", "destroy first"}));
}

TEST(Component, FreeNotificationLetsAHolderDropItsReference) {
    std::vector<std::string> log;
    Probe owner(nullptr, "owner", log);
    Probe& holder = TComponent::MakeOwned<Probe>(owner, "holder", log);
    Probe& held = TComponent::MakeOwned<Probe>(owner, "held", log);
    holder.fWatched = &held;
    holder.FreeNotification(&held);
    // Freed through its owner, so the owner's count drops from 2 to 1.
    owner.DestroyComponent(held);
    EXPECT_EQ(holder.fWatched, nullptr);
    // The derived destructor has run by the time the base sends the notice.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy held", "holder drops its reference"}));
    EXPECT_EQ(owner.ComponentCount(), 1u);
}

TEST(Component, RemovedFreeNotificationIsNotSent) {
    std::vector<std::string> log;
    // Neither probe has an owner, so held is destroyed only at the end of the inner scope.
    Probe holder(nullptr, "holder", log);
    {
        Probe held(nullptr, "held", log);
        holder.fWatched = &held;
        holder.FreeNotification(&held);
        holder.RemoveFreeNotification(&held);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"destroy held"}));
}

}  // namespace
