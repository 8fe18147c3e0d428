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

void TQvFolderNode::StopMonitorsBelow() {
    for (int index = 0; index < Count(); ++index) {
        TQvFolderNode& child = Child(index);
        child.StopMonitor();
        if (child.Expanded()) child.StopMonitorsBelow();
    }
}

void TQvFolderNode::FreeMonitor() {
    if (!fMonitorThread) return;
    TQvFolderTree& tree = Tree();
    ++tree.fMonitorWaits;
    fMonitorThread.reset();
    --tree.fMonitorWaits;
}

std::wstring TQvFolderNode::MonitorPath() const { return fMonitorPath; }

DWORD TQvFolderNode::MonitorFilters() const { return Tree().fDiskMonitorFilters; }

void TQvFolderNode::MonitorChanged() { Tree().MonitorChanged(*this); }
