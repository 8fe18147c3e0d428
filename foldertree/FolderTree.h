#pragma once

#include <windows.h>

#include <shlobj.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/ComPtr.h"
#include "foldertree/FolderNode.h"
#include "foldertree/FolderTreeTypes.h"
#include "shell/Attributes.h"
#include "shell/DeviceChangeWindow.h"
#include "shell/PidlView.h"
#include "shell/UniquePidl.h"
#include "ui/TreeView.h"

// User operations.
#include "shell/FileDragDrop.h"
#include "shell/FileOperationOptions.h"
#include "ui/PopupMenu.h"

class TQvFileListBox;

// Raised for each file-system folder before it is shown; Allow false hides it.
using TOnAddItemEvent = std::function<void(TComponent& Sender, const std::wstring& Path, TQvAttributes Attributes,
                                           int DescriptionID, bool& Allow)>;
// Raised when the selected folder changed, once start-up has finished.
using TOnFolderChangeEvent = std::function<void(TComponent& Sender, const std::wstring& Path, TQvFolderNode* Node)>;
// Raised when a node's check box changed.
using TOnCheckBoxChangedEvent = std::function<void(TComponent& Sender, TQvFolderNode& Node, bool NewState)>;
// Raised before a context menu opens for `Node`; Allow false suppresses it.
using TOnPopupMenuEvent = std::function<void(TComponent& Sender, TQvFolderNode& Node, bool& Allow)>;

// What SelectedFolder gives: the selected node's data, or empty strings, no
// lists, no interfaces, an empty set and -1 without a selection. The lists
// belong to the node.
struct TQvFolderInfo {
    std::wstring Name;
    std::wstring Path;
    std::wstring PathEx;
    LPCITEMIDLIST RelativeIDL = nullptr;
    LPCITEMIDLIST AbsoluteIDL = nullptr;
    ComPtr<IShellFolder> ShellFolder;
    ComPtr<IShellFolder> ParentShellFolder;
    TQvAttributes Attributes;
    int DescriptionID = -1;
};

// A tree view of the shell namespace below one root item (by default the
// drives folder). Folders are enumerated when opened and refreshed in place;
// the selected folder is told to an attached file list.
class TQvFolderTree : public TCustomTreeView {
public:
    static constexpr wchar_t DrivesFolderToken[] = L"QVF_DRIVES_FOLDER";
    static constexpr wchar_t DesktopFolderToken[] = L"QVF_DESKTOP_FOLDER";
    // Posted to itself at window creation; handled once the message loop runs.
    static constexpr UINT WM_CREATION_FINISHED = WM_USER + 200;

    explicit TQvFolderTree(TComponent* AOwner);
    ~TQvFolderTree() override;

    // Root and namespace.
    const ComPtr<IShellFolder>& Root() const { return fRoot; }
    const ComPtr<IShellFolder>& MyPC() const { return fMyPC; }
    TQvFolderNode* RootNode() const { return fRootNode; }
    TQvFolderNode* Selected() const { return static_cast<TQvFolderNode*>(TCustomTreeView::Selected()); }
    HIMAGELIST Imagelist() const { return fSystemImageList; }
    const ComPtr<IMalloc>& Allocator() const { return fAllocator; }
    LPCITEMIDLIST DesktopPidl() const { return fDesktopPidl.Get(); }
    LPCITEMIDLIST MyPCPidl() const { return fMyPCPidl.Get(); }

    bool RootUsePIDL() const { return fRootUsePidl; }
    void SetRootUsePIDL(bool value);
    TPidl RootPIDL() const { return fRootPidl; }
    void SetRootPIDL(TPidl value);
    const std::wstring& RootPath() const { return fRootPath; }
    void SetRootPath(std::wstring value);
    LPCITEMIDLIST RootCustomPidl() const { return fRootCustomPidl.Get(); }
    void SetRootCustomPidl(PidlView value);

    // Appearance and behaviour.
    TQvViewTypes ViewTypes() const { return fViewTypes; }
    void SetViewTypes(TQvViewTypes value);
    int Spacing() const { return fSpacing; }
    void SetSpacing(int value);
    bool UpdateOnExpand() const { return fUpdateOnExpand; }
    void SetUpdateOnExpand(bool value) { fUpdateOnExpand = value; }
    bool UpdateRecursive() const { return fUpdateRecursive; }
    void SetUpdateRecursive(bool value) { fUpdateRecursive = value; }
    // Every opened folder, and every shown one without subfolders, gets a
    // monitor that refreshes it when its sub-folders change.
    bool AutoRefresh() const { return fAutoRefresh; }
    void SetAutoRefresh(bool value);
    bool ShowIcons() const { return fShowIcons; }
    void SetShowIcons(bool value);
    bool ShowIconOverlays() const { return fShowIconOverlays; }
    void SetShowIconOverlays(bool value);
    // Whether the shell may show its own error and progress windows.
    bool ShowErrors() const { return fShowErrors; }
    void SetShowErrors(bool value) { fShowErrors = value; }

    // Navigation.
    TQvDefaultFolder DefaultFolder() const { return fDefaultFolder; }
    void SetDefaultFolder(TQvDefaultFolder value);
    // The selected node's Path, or empty.
    std::wstring Folder() const;
    // A folder path or one of the two tokens; opens the folders on the way.
    void SetFolder(const std::wstring& value);
    TQvFolderInfo SelectedFolder() const;
    TQvFileListBox* AttachedFileList() const { return fFileList; }
    void SetAttachedFileList(TQvFileListBox* value);

    void OpenParentFolder();
    TQvFolderNode* SelectSpecialFolder(TPidl Node);
    TQvFolderNode* SpecialFolderToNode(TPidl Node);
    TQvFolderNode* PathToNode(const std::wstring& Path);
    TQvFolderNode* GetSpecialNodeByPath(const std::wstring& Path);

    // Refreshing.
    void UpdateTree();
    void Update();
    void UpdateNode(TTreeNode* Node);
    void RefreshNode(TQvFolderNode* Node, bool Recursive);
    void RefreshAll();

    // Automatic refresh. With UseShellCache on, a device broadcast does not
    // make the drives folder validate its items.
    bool UseShellCache() const { return fUseShellCache; }
    void SetUseShellCache(bool value) { fUseShellCache = value; }
    // The hidden window that receives the system's device broadcasts.
    HWND DeviceChangeHandle() const { return fDeviceChangeHandle.Handle(); }

    // The window for the shell's own windows: none while ShowErrors is off.
    HWND ShellOwnerWindow() const { return fShowErrors ? fMessageHandle : nullptr; }

    // The start path that `value` stands for; empty when it cannot be found.
    static std::wstring DefaultFolderPath(TQvDefaultFolder value, const std::wstring& specified);

    // User operations: renaming, check boxes, menus, shortcuts, deleting,
    // drag and drop.
    // A right click shows the folder's Explorer menu; off, PopupMenu does.
    bool PopupMenuUseSystem() const { return fPopupMenuUseSystem; }
    void SetPopupMenuUseSystem(bool value) { fPopupMenuUseSystem = value; }
    TPopupMenu* PopupMenu() const { return fPopupMenu; }
    void SetPopupMenu(TPopupMenu* value);
    // Re-creates the window, keeping the selected folder.
    bool CheckBoxes() const { return fCheckBoxes; }
    void SetCheckBoxes(bool value);
    bool EnableKeyboardShortcuts() const { return fEnableKeyboardShortcuts; }
    void SetEnableKeyboardShortcuts(bool value) { fEnableKeyboardShortcuts = value; }
    TQvFileOperationOptions FileOperationOptions() const { return fFileOperationOptions; }
    void SetFileOperationOptions(TQvFileOperationOptions value) { fFileOperationOptions = value; }
    // What a folder dragged out of the tree offers, and what files dropped
    // on a folder may do; both empty (off) by default.
    TQvFileDragDropActions AutoDragFiles() const { return fAutoDragFiles; }
    void SetAutoDragFiles(TQvFileDragDropActions value) { fAutoDragFiles = value; }
    TQvFileDragDropActions AutoDropFiles() const { return fAutoDropFiles; }
    void SetAutoDropFiles(TQvFileDragDropActions value);
    // The drag-and-drop object; null until drag and drop is first needed.
    TQvFileDragDrop* DragDrop() const { return fDragDrop.get(); }

    // The node's path at the client point (X, Y) (PathEx with
    // AllowSpecialFolders, else Path); with CheckBounds only on the node's
    // text or image. Empty without a node.
    std::wstring GetPathAt(int X, int Y, bool AllowSpecialFolders, bool CheckBounds);
    // Deletes the selected folder through the shell with FileOperationOptions,
    // without confirmation or recycle bin when forced; true when deleted.
    bool DeleteSelectedFolder(bool ForcePermanentDelete);
    // The Explorer menu of `Node`'s folder at the client point; nothing for
    // a node without a file-system path.
    void PopupSystemMenu(TTreeNode* Node, POINT Point, UINT Flags);
    // Asked by the Explorer menu before the shell runs a command: renaming,
    // opening and deleting are the tree's own.
    void HandleMenuVerb(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& verb, bool& handled);

    TOnPopupMenuEvent OnPopupMenu;

    TOnAddItemEvent OnAddFolder;
    TOnFolderChangeEvent OnFolderChange;
    TOnCheckBoxChangedEvent OnCheckBoxChanged;

protected:
    std::unique_ptr<TTreeNode> CreateNode() override;
    bool CanExpand(TTreeNode& Node) override;
    bool CanCollapse(TTreeNode& Node) override;
    void Change(TTreeNode* Node) override;
    void CreateWnd() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ShowingChanged() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual void ApplySystemImageList();
    virtual void CreateRootNode();

    // User operations.
    void CreateParams(TCreateParams& Params) const override;
    bool CanEdit(TTreeNode& Node) override;
    void Edit(const TVITEMW& Item) override;
    void GetDispInfo(TTreeNode& Node, TVITEMW& Item) override;
    // A click on a check box comes to be noticed only through the display
    // requests, which the control makes only for texts given on request.
    bool TextsOnRequest() const override { return fCheckBoxes; }
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    bool ContextPopup(POINT ScreenPoint) override;
    // The shell's context menu, error box and drag, where tests stand in.
    virtual bool ShowShellContextMenu(const std::vector<std::wstring>& paths, POINT at, UINT flags);
    virtual void ShowErrorMessage(const std::wstring& text);
    // Drags the folder at `path` out of the tree until the drag ends.
    virtual void DragFolder(const std::wstring& path);

    // Whether an item of `parent`'s folder is shown: the view types' rules,
    // then OnAddFolder for file-system items.
    bool ItemAllowed(TQvFolderNode& parent, PidlView item, SFGAOF attributes, int descriptionId, const CLSID* classId);

private:
    friend class TQvFolderNode;

    // Start-up.
    void UpdateMessageHandle();
    void EnsureInitialized();
    void InitializeTree();
    void InitSpecialPidls();
    void ApplyItemHeight();
    double Scale();

    // The root.
    void RebuildTree(int mode);
    void ClearAndCreateRoot();
    void AddRootNode(UniquePidl list);
    UniquePidl ParsePath(IShellFolder& folder, const std::wstring& path, bool normalise) const;

    // Enumeration.
    SHCONTF EnumerationFlags() const;
    void PopulateNode(TQvFolderNode& node, bool recursive);
    bool AddFolderItem(TQvFolderNode& parent, UniquePidl item);
    // The part of AddFolderItem that a found node and a new one share.
    void FinishFolderItem(TQvFolderNode& parent, TQvFolderNode& node, int descriptionId);
    void SortChildren(TQvFolderNode& node, bool recursive);
    int CompareNodes(TQvFolderNode& a, TQvFolderNode& b);
    void PopulateZipFolder(TQvFolderNode& node);
    TQvFolderNode& AddZipPath(TQvFolderNode& parent, const std::wstring& path);
    // Whether `path` is to be read as an archive rather than enumerated.
    bool IsZipArchivePath(const std::wstring& path) const;

    // Navigation.
    std::wstring SelectedPathEx() const;
    void PushFolder();
    TQvFolderNode* ResolvePathToNode(const std::wstring& path, bool normalise);
    TQvFolderNode* FindNodeByIDList(PidlView list, bool expand, bool strict);
    TQvFolderNode* FindNodeByTexts(TQvFolderNode* node, std::wstring path);
    void SelectNode(TQvFolderNode& node);
    bool SameIDList(PidlView a, PidlView b) const;

    bool fCreationFinished = false;
    TQvFileListBox* fFileList = nullptr;
    std::wstring fTempStartPath;
    ComPtr<IShellFolder> fRoot;
    UniquePidl fDesktopPidl;
    ComPtr<IShellFolder> fMyPC;
    UniquePidl fMyPCPidl;
    bool fPidlsInitialized = false;
    std::wstring fRootPath;
    TPidl fRootPidl = qvpdDrives;
    bool fRootUsePidl = true;
    bool fDesignStart = false;
    bool fInitialized = false;
    bool fUpdateOnExpand = true;
    bool fUpdateRecursive = false;
    UniquePidl fRootCustomPidl;
    HWND fMessageHandle = nullptr;
    bool fShowErrors = true;
    bool fShowIcons = true;
    bool fShowIconOverlays = true;
    TQvViewTypes fViewTypes = kDefaultViewTypes;
    int fDefaultNodeHeight = 0;
    int fSpacing = 5;
    TQvDefaultFolder fDefaultFolder = qvdfNone;
    std::wstring fFolder;
    bool fAutoRefresh = false;
    ComPtr<IMalloc> fAllocator;
    HIMAGELIST fSystemImageList = nullptr;
    int fSystemImageListSize = -1;
    TQvFolderNode* fRootNode = nullptr;

    // User operations.
    void EnsureDragDrop();
    void RegisterDropTarget();
    void FileDrop(int X, int Y, const std::vector<std::wstring>& files, int effect);
    void GetDragDropEffect(int X, int Y, TQvDropEffect& effect);
    void RestoreFolderAfterCreation();
    bool fPopupMenuUseSystem = true;
    TPopupMenu* fPopupMenu = nullptr;
    bool fCheckBoxes = false;
    // The folder to select again once the re-created window has finished.
    std::wstring fCheckBoxesFolder;
    std::unique_ptr<TQvFileDragDrop> fDragDrop;
    TQvFileDragDropActions fAutoDragFiles;
    TQvFileDragDropActions fAutoDropFiles;
    DWORD fLastDragTime = 0;
    POINT fMouseClickPos{0, 0};
    DWORD fMouseClickTime = 0;
    bool fEnableKeyboardShortcuts = false;
    TQvFileOperationOptions fFileOperationOptions{qvioShowConfirmation, qvioShowProgress, qvioVerboseErrors,
                                                  qvioSendToRecycleBin};

    // Automatic refresh: folder monitors and device broadcasts.
    // A device broadcast as the tree reads it, kept while it waits.
    struct DeviceChange {
        WPARAM Event = 0;
        bool Volume = false;
        DWORD UnitMask = 0;
    };
    void MonitorChanged(TQvFolderNode& node);
    void RefreshChangedFolder(TQvFolderNode& node);
    bool ChangesMustWait() const;
    void DeferMonitorRefresh(TQvFolderNode& node);
    void ScheduleDeferredChanges();
    void RunDeferredChanges();
    void ResumeMonitorsBelow(TQvFolderNode& node);
    static void CALLBACK DeferredChangesTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
    void DeviceChanged(WPARAM event, const DEV_BROADCAST_HDR& header);
    void ApplyDeviceChange(const DeviceChange& change);
    void VolumeChanged(WPARAM event, DWORD unitMask, TQvFolderNode* drives);
    void RootDriveChanged(DWORD unitMask);
    void DriveNodesChanged(WPARAM event, DWORD unitMask, TQvFolderNode& drives);
    bool fUseShellCache = false;
    DWORD fDiskMonitorFilters = FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES;
    // While one lives, monitor reports and device broadcasts wait: a node
    // freeing its monitor waits for the thread, and the shell renaming a
    // folder may run its own message loop, both serving other messages
    // meanwhile, where the nodes in use must stay.
    class ChangesHeld {
    public:
        explicit ChangesHeld(TQvFolderTree& tree) : fTree(tree) { ++fTree.fChangeHolds; }
        ~ChangesHeld() { --fTree.fChangeHolds; }
        ChangesHeld(const ChangesHeld&) = delete;
        ChangesHeld& operator=(const ChangesHeld&) = delete;

    private:
        TQvFolderTree& fTree;
    };
    int fChangeHolds = 0;
    // Broadcasts that arrived while the nodes could not change, oldest first.
    std::deque<DeviceChange> fPendingDeviceChanges;
    TDeviceChangeWindow fDeviceChangeHandle{
        [this](WPARAM event, const DEV_BROADCAST_HDR& header) { DeviceChanged(event, header); }};
};
