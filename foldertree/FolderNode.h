#pragma once

#include <windows.h>

#include <shlobj.h>

#include <memory>
#include <string>

#include "core/ComPtr.h"
#include "foldertree/ChildMatchIndex.h"
#include "shell/Attributes.h"
#include "shell/DiskMonitorThread.h"
#include "shell/PidlView.h"
#include "shell/UniquePidl.h"
#include "ui/TreeView.h"

class TQvFolderTree;

// The shell item that a folder node stands for.
struct TNodeInfo {
    // The item relative to its parent folder; for the root node the whole
    // absolute list of the root item.
    UniquePidl RelativeIDL;
    UniquePidl AbsoluteIDL;
    // The folder RelativeIDL is valid in; the desktop for the root node.
    ComPtr<IShellFolder> ParentShellFolder;
    // The item's own folder, bound on first use.
    ComPtr<IShellFolder> ShellFolder;
    // The SFGAO bits as last read.
    SFGAOF Attributes = 0;
    // -1 when the shell gave none, 1 for the root node, 0 for zip folders.
    int DescriptionID = 0;
    // The children have been enumerated since the flag was last cleared.
    bool Expanded = false;
    // Confirmed by the refresh of the parent's children that is under way.
    bool Updated = false;
};

// One node of the folder tree: a shell item (drive, folder, virtual folder,
// device folder) or a folder inside a zip archive. It owns its identifier
// lists, made with the tree's allocator, and its folder interfaces.
// Nodes are made only by the tree's node factory.
class TQvFolderNode : public TTreeNode, private IDiskMonitorClient {
public:
    explicit TQvFolderNode(TTreeNodes& AOwner);
    ~TQvFolderNode() override;

    // The stored attributes lack SFGAO_FILESYSTEM.
    bool IsSystemObject() const;
    bool IsZipFolder() const { return fIsZipFolder; }
    const ComPtr<IShellFolder>& ParentShellFolder() const { return fNodeInfo.ParentShellFolder; }
    // The item's own folder, bound on demand; empty when binding fails (the
    // next call tries again).
    const ComPtr<IShellFolder>& ShellFolder();
    // The node keeps ownership of both lists.
    LPCITEMIDLIST AbsoluteIDL() const { return fNodeInfo.AbsoluteIDL.Get(); }
    LPCITEMIDLIST RelativeIDL() const { return fNodeInfo.RelativeIDL.Get(); }
    // Re-read from the shell (which refreshes Attr), then converted.
    TQvAttributes Attributes();
    // The stored attribute bits; the shell is not asked.
    SFGAOF Attr() const { return fNodeInfo.Attributes; }
    int PidlLevel() const;
    int DescriptionID() const { return fNodeInfo.DescriptionID; }
    const TNodeInfo& NodeInfo() const { return fNodeInfo; }

    // The file-system path (a drive root with its "\", a folder without),
    // the path inside a zip archive (ending with "\"), a "WPD:" device path,
    // or empty for virtual folders.
    std::wstring Path();
    // Path, or "QVF_DRIVES_FOLDER" for the drives folder and
    // "QVF_DESKTOP_FOLDER" for the desktop.
    std::wstring PathEx();

    // The check box state the control holds; false when it cannot answer.
    bool Checked() const;
    void SetChecked(bool value);

    // The text the shell gives the item.
    void UpdateNodeText();
    // The parsing name of `item`, a child relative to this node's folder.
    std::wstring GetSubPath(PidlView item);
    // Every bit of `attrib` is in the stored attributes.
    bool HasAttribute(SFGAOF attrib) const { return (fNodeInfo.Attributes & attrib) == attrib; }

    // Fills the item data from `folder` and `list` (which the node takes;
    // null keeps the lists and rebuilds the absolute one). With `recurse`,
    // the whole subtree follows, as after a rename.
    void SetNodeInfo(const ComPtr<IShellFolder>& folder, UniquePidl list, bool recurse);
    void BindShellFolder();
    void UnbindShellFolder();
    // The system image list's images and overlay for the node.
    void UpdateNodeImages();

    // A refresh of the children: every child unconfirmed, then each
    // enumerated item confirms the first unconfirmed child with its bytes
    // (or, as the bytes carry the item's time stamp, with its name), and
    // what stays unconfirmed is deleted. No child is confirmed twice.
    void ClearUpdatedFlags();
    TQvFolderNode* FindUnupdatedChild(PidlView item);
    void DeleteStaleChildren();

    // For the tree's enumeration.
    void SetEnumerated(bool value) { fNodeInfo.Expanded = value; }
    void SetUpdated(bool value) { fNodeInfo.Updated = value; }
    void SetDescriptionID(int value) { fNodeInfo.DescriptionID = value; }
    // Turns a new node into a folder inside a zip archive.
    void MarkZipFolder();

    // Renaming: asks the parent folder to give the item `NewName`, then
    // gives the node and its subtree new lists and sorts the siblings again.
    // False for a folder inside an archive, an unchanged name, and whatever
    // the shell refuses; nothing changes then.
    virtual bool SetDisplayName(const std::wstring& NewName);
    // The control shows the check box as it stands now: a change the user
    // made there is taken into fChecked and reported through the tree's
    // OnCheckBoxChanged.
    void CheckBoxShown();

    // Automatic refresh: the node's folder monitor, given while the tree's
    // AutoRefresh is on. HasMonitorThread is also set for a node found to
    // need none (no path), so that it is not tried again.
    void StartMonitor();
    void StopMonitor();
    // Stops the monitors of the nodes below, through the open ones only.
    void StopMonitorsBelow();
    // Watches again, with the paths as they are now, whatever this node and
    // the open nodes below it watched; as after a rename.
    void RestartMonitors();
    bool HasMonitorThread() const { return fHasMonitorThread; }
    // The monitor, or null; one that could not watch has ended (Invalid).
    const TDiskMonitorThread* MonitorThread() const { return fMonitorThread.get(); }
    // A change reported while the tree could not refresh at once.
    bool MonitorRefreshPending() const { return fMonitorRefreshPending; }
    void SetMonitorRefreshPending(bool value) { fMonitorRefreshPending = value; }

    TQvFolderNode* Parent() const { return static_cast<TQvFolderNode*>(TTreeNode::Parent()); }
    TQvFolderNode& Child(int index) const { return static_cast<TQvFolderNode&>(Item(index)); }

private:
    TQvFolderTree& Tree() const;
    void ReadAttributes(IShellFolder& folder, PidlView item);
    // Rebuilds the absolute list and, with `recurse`, the subtree's lists.
    void FinishNodeInfo(bool recurse);
    std::wstring ZipFolderPath();
    std::wstring DevicePath();
    TQvFolderNode* FindUnupdatedChildByName(PidlView item);
    static bool IsUnmatched(const TQvFolderNode& child) { return !child.fMatched; }

    bool fBinded = false;
    TNodeInfo fNodeInfo;
    bool fChecked = false;
    bool fIsZipFolder = false;
    // The children that the refresh under way has not matched yet, by item
    // bytes, and by name once an item's bytes matched none.
    ChildMatchIndex<TQvFolderNode> fUnmatchedChildren;
    ChildMatchIndex<TQvFolderNode> fUnmatchedChildrenByName;
    bool fNameIndexBuilt = false;
    // Matched by the refresh of the parent's children under way.
    bool fMatched = false;

    // Automatic refresh.
    std::wstring MonitorPath() const override;
    DWORD MonitorFilters() const override;
    void MonitorChanged() override;
    // Frees the monitor, which waits for its thread to end.
    void FreeMonitor();
    bool fHasMonitorThread = false;
    // The path the monitor watches, taken when it was started.
    std::wstring fMonitorPath;
    std::unique_ptr<TDiskMonitorThread> fMonitorThread;
    bool fMonitorRefreshPending = false;
};
