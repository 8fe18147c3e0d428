#include <string>
#include <utility>

#include "foldertree/FolderNode.h"
#include "foldertree/FolderTree.h"

namespace {

std::wstring TrimBlanks(const std::wstring& text) {
    const auto isBlank = [](wchar_t c) { return c <= L' '; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

void TQvFolderNode::StartMonitor() {
    if (fHasMonitorThread || fIsZipFolder || !Tree().AutoRefresh()) return;
    fMonitorPath = TrimBlanks(Path());
    if (!fMonitorPath.empty()) {
        auto monitor = std::make_unique<TDiskMonitorThread>(static_cast<IDiskMonitorClient&>(*this));
        monitor->Start();
        fMonitorThread = std::move(monitor);
    }
    // Also without a path, so that the node is not tried again.
    fHasMonitorThread = true;
}

void TQvFolderNode::StopMonitor() {
    if (!fHasMonitorThread || !fMonitorThread) return;
    fHasMonitorThread = false;
    // Does not wait: the thread frees itself when it ends, and reports
    // nothing more to this node.
    TDiskMonitorThread::SendTerminate(std::move(fMonitorThread));
}

void TQvFolderNode::RestartMonitors() {
    if (fHasMonitorThread) {
        StopMonitor();
        // Also a node that had no path: it may have one now.
        fHasMonitorThread = false;
        StartMonitor();
    }
    // Only open nodes have watched children.
    if (!Expanded()) return;
    for (int index = 0; index < Count(); ++index) Child(index).RestartMonitors();
}

void TQvFolderNode::StopMonitorsBelow() {
    for (int index = 0; index < Count(); ++index) {
        TQvFolderNode& child = Child(index);
        child.StopMonitor();
        if (child.Expanded()) child.StopMonitorsBelow();
    }
}

void TQvFolderNode::FreeMonitor() {
    if (!fMonitorThread) return;
    const TQvFolderTree::ChangesHeld held(Tree());
    fMonitorThread.reset();
}

std::wstring TQvFolderNode::MonitorPath() const { return fMonitorPath; }

DWORD TQvFolderNode::MonitorFilters() const { return Tree().fDiskMonitorFilters; }

void TQvFolderNode::MonitorChanged() { Tree().MonitorChanged(*this); }
