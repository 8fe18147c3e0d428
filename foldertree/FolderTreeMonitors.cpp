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
    if (MonitorRefreshMustWait()) {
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

// A report arrives whenever the user-interface thread serves the worker
// threads: also inside a change of the nodes (a node being freed waits for
// its monitor's thread, and a shell error window runs its own loop). A
// refresh there would change the nodes under the change in progress, and
// could free the node whose report is being served, whose thread then
// waits for a call that waits for it.
bool TQvFolderTree::MonitorRefreshMustWait() const { return fMonitorWaits > 0 || Items().Updating(); }

void TQvFolderTree::DeferMonitorRefresh(TQvFolderNode& node) {
    node.SetMonitorRefreshPending(true);
    // The device window lives as long as the tree, and takes its timers with it.
    SetTimer(fDeviceChangeHandle.Handle(), reinterpret_cast<UINT_PTR>(this), kDeferredRefreshRetryMs,
             &TQvFolderTree::DeferredMonitorTimer);
}

void CALLBACK TQvFolderTree::DeferredMonitorTimer(HWND, UINT, UINT_PTR id, DWORD) {
    try {
        reinterpret_cast<TQvFolderTree*>(id)->RunDeferredMonitorRefreshes();
    } catch (...) {
        HandleException();
    }
}

void TQvFolderTree::RunDeferredMonitorRefreshes() {
    if (MonitorRefreshMustWait()) return;
    KillTimer(fDeviceChangeHandle.Handle(), reinterpret_cast<UINT_PTR>(this));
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
