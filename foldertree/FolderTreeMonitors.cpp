#include <utility>

#include "foldertree/FolderTree.h"
#include "ui/ExceptionHandling.h"

namespace {

// How often a deferred refresh looks again whether the tree is free.
constexpr UINT kDeferredRefreshRetryMs = 20;

// Finds the first node, depth first, whose monitor report waits.
TQvFolderNode* FindPendingNode(TQvFolderNode& node) {
    if (node.MonitorRefreshPending()) return &node;
    for (int index = 0; index < node.Count(); ++index) {
        if (TQvFolderNode* found = FindPendingNode(node.Child(index))) return found;
    }
    return nullptr;
}

}  // namespace

bool TQvFolderTree::CanCollapse(TTreeNode& Node) {
    const bool allow = TCustomTreeView::CanCollapse(Node);
    // The closing node keeps its own monitor.
    if (allow) static_cast<TQvFolderNode&>(Node).StopMonitorsBelow();
    return allow;
}

// The folders that stayed open below a closed one lost their monitors when
// it closed, and may have missed changes since: shown again, they are read
// again and watched again.
void TQvFolderTree::ResumeMonitorsBelow(TQvFolderNode& node) {
    if (!fAutoRefresh) return;
    for (int index = 0; index < node.Count(); ++index) {
        TQvFolderNode& child = node.Child(index);
        if (!child.Expanded()) continue;
        if (!child.HasMonitorThread()) RefreshNode(&child, false);
        ResumeMonitorsBelow(child);
    }
}

void TQvFolderTree::MonitorChanged(TQvFolderNode& node) {
    if (!fAutoRefresh) return;
    if (ChangesMustWait()) {
        DeferMonitorRefresh(node);
        return;
    }
    RefreshChangedFolder(node);
}

void TQvFolderTree::RefreshChangedFolder(TQvFolderNode& node) {
    // No error windows of the shell during a refresh nobody asked for.
    struct OwnerWindowCleared {
        HWND& handle;
        HWND saved = std::exchange(handle, nullptr);
        ~OwnerWindowCleared() { handle = saved; }
    } cleared{fMessageHandle};
    RefreshNode(&node, false);
}

// A report or a device broadcast arrives whenever the user-interface thread
// serves messages: also inside a change of the nodes (a node being freed
// waits for its monitor's thread, and a shell error window of a refresh runs
// its own loop). Acting there would change the nodes under the change in
// progress, and could free the node being filled or whose report is being
// served, whose thread then waits for a call that waits for it.
bool TQvFolderTree::ChangesMustWait() const { return fChangeHolds > 0 || Items().Updating(); }

void TQvFolderTree::DeferMonitorRefresh(TQvFolderNode& node) {
    node.SetMonitorRefreshPending(true);
    ScheduleDeferredChanges();
}

void TQvFolderTree::ScheduleDeferredChanges() {
    // The device window lives as long as the tree, and takes its timers with it.
    SetTimer(fDeviceChangeHandle.Handle(), reinterpret_cast<UINT_PTR>(this), kDeferredRefreshRetryMs,
             &TQvFolderTree::DeferredChangesTimer);
}

void CALLBACK TQvFolderTree::DeferredChangesTimer(HWND, UINT, UINT_PTR id, DWORD) {
    try {
        reinterpret_cast<TQvFolderTree*>(id)->RunDeferredChanges();
    } catch (...) {
        HandleException();
    }
}

void TQvFolderTree::RunDeferredChanges() {
    if (ChangesMustWait()) return;
    KillTimer(fDeviceChangeHandle.Handle(), reinterpret_cast<UINT_PTR>(this));
    // Broadcasts first and in their order: a removed volume takes its
    // waiting folders with it. What arrives meanwhile waits in line.
    while (!fPendingDeviceChanges.empty()) {
        const DeviceChange change = fPendingDeviceChanges.front();
        fPendingDeviceChanges.pop_front();
        ApplyDeviceChange(change);
    }
    // One at a time: a refresh may delete nodes that were waiting too.
    for (;;) {
        TQvFolderNode* node = nullptr;
        for (int index = 0; index < Items().TopCount() && !node; ++index) {
            node = FindPendingNode(static_cast<TQvFolderNode&>(Items().TopItem(index)));
        }
        if (!node) return;
        node->SetMonitorRefreshPending(false);
        if (fAutoRefresh) RefreshChangedFolder(*node);
    }
}
