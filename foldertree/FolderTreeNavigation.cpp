/*
 * Translates between paths, shell item ID lists and tree nodes, and keeps the selection in step
 * with an attached file list. SetFolder sends the desktop and drives tokens to the special-folder
 * lookup, and other paths to PathToNode. PathToNode matches "WPD:" and archive paths by display
 * texts through FindNodeByTexts. Any other path is parsed into an ID list and walked from the root
 * node by FindNodeByIDList, which opens nodes as it goes. After each selection, PushFolder and
 * Change hand the selected PathEx to the file list. Before the window exists, and while loading,
 * the path waits in fTempStartPath instead.
 */
#include <cstring>
#include <iterator>
#include <vector>

#include "filelist/FileListBox.h"
#include "foldertree/ChildMatchIndex.h"
#include "foldertree/FolderTree.h"
#include "foldertree/PathNormalize.h"
#include "foldertree/SystemPaths.h"
#include "foldertree/TreeUpdateBatch.h"
#include "shell/Pidl.h"
#include "shell/PidlCopy.h"
#include "shell/SpecialFolders.h"

namespace {

// The child of `parent` whose item is `item`: the same bytes, else what the
// parent's folder calls equal (a parsed item may carry other bytes than the
// enumerated one).
TQvFolderNode* ChildForItem(const ComPtr<IMalloc>& allocator, TQvFolderNode& parent, const SHITEMID& item) {
    // The view spans the whole item, including its leading cb size field, so a match compares the
    // size as well as the data.
    const std::string_view bytes(reinterpret_cast<const char*>(&item), item.cb);
    for (int index = 0; index < parent.Count(); ++index) {
        TQvFolderNode& child = parent.Child(index);
        if (FirstItemBytes(child.RelativeIDL()) == bytes) return &child;
    }
    const ComPtr<IShellFolder>& folder = parent.ShellFolder();
    if (!folder) return nullptr;
    // The item alone, cut from its successors.
    const UniquePidl single = PidlAppend(allocator, PidlView(), reinterpret_cast<LPCITEMIDLIST>(&item));
    for (int index = 0; index < parent.Count(); ++index) {
        TQvFolderNode& child = parent.Child(index);
        // CompareIDs returns an HRESULT whose code is zero when the folder ranks both items equal.
        // Children with no relative list are skipped.
        if (child.RelativeIDL() && folder->CompareIDs(0, single.Get(), child.RelativeIDL()) == 0) return &child;
    }
    return nullptr;
}

}  // namespace

std::wstring TQvFolderTree::Folder() const {
    TQvFolderNode* node = Selected();
    return node ? node->Path() : std::wstring();
}

std::wstring TQvFolderTree::SelectedPathEx() const {
    TQvFolderNode* node = Selected();
    return node ? node->PathEx() : std::wstring();
}

void TQvFolderTree::SetFolder(const std::wstring& value) {
    // The check is against PathEx, so choosing the folder already selected does nothing, not even
    // PushFolder.
    if (SameFolderPath(value, SelectedPathEx())) return;
    // The value is kept even when no node is found: SetDefaultFolder later uses fFolder as the
    // specified path.
    fFolder = value;
    // While loading the tree is not built yet, window or not: the start
    // path waits for it.
    if (!HandleAllocated() || IsLoading()) {
        // The start path is taken only for qvdfSpecified; for any other default folder, the
        // default's own path stays the start path.
        if (fDefaultFolder == qvdfSpecified) fTempStartPath = value;
    } else if (SameText(value, DesktopFolderToken)) {
        SelectSpecialFolder(qvpdDesktop);
    } else if (SameText(value, DrivesFolderToken)) {
        SelectSpecialFolder(qvpdDrives);
    } else if (TQvFolderNode* node = value.empty() ? fRootNode : PathToNode(value)) {
        node->Expand(false);
        SelectNode(*node);
    }
    PushFolder();
}

void TQvFolderTree::SelectNode(TQvFolderNode& node) {
    SetSelected(&node);
    node.MakeVisible();
}

TQvFolderNode* TQvFolderTree::PathToNode(const std::wstring& Path) {
    // The length test makes a bare "WPD:" fall through to parsing. The rest is matched by node
    // texts, starting at the root's first child.
    if (Path.size() > 4 && SameText(Path.substr(0, 4), L"WPD:")) {
        return fRootNode ? FindNodeByTexts(static_cast<TQvFolderNode*>(fRootNode->GetFirstChild()), Path.substr(4))
                         : nullptr;
    }
    if (IsZipArchivePath(Path)) {
        const auto parts = SplitZipPath(Path);
        TQvFolderNode* archive = ResolvePathToNode(parts->Archive, false);
        // The walk ends at the deepest node it reached, which is not the
        // archive when the archive has no node.
        if (!archive || !SameFolderPath(archive->Path(), parts->Archive)) return nullptr;
        // An empty inner part or a lone backslash means the archive node itself.
        if (parts->Inner.empty() || parts->Inner == L"\\") return archive;
        // The archive's folders exist once the archive has been read.
        if (!archive->NodeInfo().Expanded) {
            // Reading the archive node fills its children and marks it enumerated, so the text
            // walk below has nodes to match.
            RefreshNode(archive, false);
            archive->SetEnumerated(true);
        }
        return FindNodeByTexts(static_cast<TQvFolderNode*>(archive->GetFirstChild()), parts->Inner);
    }
    return ResolvePathToNode(Path, true);
}

TQvFolderNode* TQvFolderTree::ResolvePathToNode(const std::wstring& path, bool normalise) {
    const UniquePidl list = ParsePath(*fRoot, path, normalise);
    if (!list) return nullptr;
    // The walk opens nodes and is not strict, so a path that goes deeper than the built tree gives
    // the deepest node reached.
    return FindNodeByIDList(list.Get(), true, false);
}

// The walk always starts at the root node. A strict walk gives only the
// node of the whole list; a walk that is not strict gives the deepest node
// it reached.
TQvFolderNode* TQvFolderTree::FindNodeByIDList(PidlView list, bool expand, bool strict) {
    TQvFolderNode* current = fRootNode;
    if (!current || !list) return nullptr;
    // While expanding, the items count as updating, so monitor reports that arrive during the walk
    // are deferred rather than changing the nodes under it.
    const TreeUpdateBatch batch(expand ? &Items() : nullptr);

    const int count = PidlItemCount(list);
    const int startLevel = PidlItemCount(current->AbsoluteIDL());
    // A list no deeper than the root can only be the root itself. For example, with a root of two
    // items, a two-item list must equal it, and a one-item list gives null.
    if (startLevel >= count) {
        return count == startLevel && SameIDList(list, current->AbsoluteIDL()) ? current : nullptr;
    }
    auto item = list.begin();
    std::advance(item, startLevel);
    // A list that does not lie below the root has no node, even where its
    // deeper items happen to look like the root's children.
    const auto prefixSize =
        static_cast<std::size_t>(reinterpret_cast<const BYTE*>(&*item) - reinterpret_cast<const BYTE*>(list.Get()));
    // The buffer holds the first startLevel items plus a zeroed USHORT terminator, making it a
    // whole ID list to compare with the root's.
    std::vector<BYTE> prefix(prefixSize + sizeof(USHORT), 0);
    std::memcpy(prefix.data(), list.Get(), prefixSize);
    // With startLevel 0 the root's list is empty, and every list lies below it.
    if (startLevel > 0 && !SameIDList(reinterpret_cast<LPCITEMIDLIST>(prefix.data()), current->AbsoluteIDL())) {
        return nullptr;
    }
    const auto openForWalk = [&](TQvFolderNode& node) {
        if (expand && !node.Expanded()) node.Expand(false);
        // Refused: a node with children that stays closed. One without
        // children ends the walk below, at itself.
        return !(expand && !node.Expanded() && node.Count() > 0);
    };
    if (!openForWalk(*current)) return nullptr;
    for (;;) {
        TQvFolderNode* child = ChildForItem(fAllocator, *current, *item);
        // No child matches the current item: a strict walk fails, and any other walk stops at the
        // deepest matched node.
        if (!child) return strict ? nullptr : current;
        current = child;
        // Every item has matched, so this node stands for the whole list.
        if (++item == list.end()) return current;
        if (!openForWalk(*current)) return nullptr;
    }
}

// The node passed in is the first sibling of the level to search. For example, "\a\b" loses its
// leading backslash, "a" is matched by text among those siblings, and then "b" among a's children,
// which are read first if they were never expanded.
TQvFolderNode* TQvFolderTree::FindNodeByTexts(TQvFolderNode* node, std::wstring path) {
    if (path.empty() || path == L"\\") return nullptr;
    if (path.front() == L'\\') path.erase(0, 1);
    while (node) {
        const std::size_t separator = path.find(L'\\');
        const std::wstring part = path.substr(0, separator);
        path = separator == std::wstring::npos ? std::wstring() : path.substr(separator + 1);
        TQvFolderNode* match = node;
        while (match && !SameText(match->Text(), part)) {
            match = static_cast<TQvFolderNode*>(match->GetNextSibling());
        }
        if (!match) return nullptr;
        if (path.empty()) return match;
        if (!match->NodeInfo().Expanded) {
            RefreshNode(match, false);
            match->SetEnumerated(true);
        }
        node = static_cast<TQvFolderNode*>(match->GetFirstChild());
    }
    // The loop ends here only when a matched node has no first child.
    return nullptr;
}

TQvFolderNode* TQvFolderTree::SpecialFolderToNode(TPidl Node) {
    const int id = SpecialFolderId(Node);
    if (id == -1) return nullptr;
    TQvFolderNode* found = nullptr;
    // With the root at the drives folder, the special folder's path is first matched against the
    // root's direct children only.
    if (fRootUsePidl && fRootPidl == qvpdDrives) {
        if (const std::wstring path = SpecialFolderPath(id); !path.empty()) found = GetSpecialNodeByPath(path);
    }
    if (!found) {
        const SpecialFolderLocationResult location = SpecialFolderLocation(ShellOwnerWindow(), id);
        // The shell's location is walked strictly and without opening nodes, so only nodes already
        // built can be found.
        if (location.List) found = FindNodeByIDList(location.List.Get(), false, true);
    }
    return found;
}

TQvFolderNode* TQvFolderTree::SelectSpecialFolder(TPidl Node) {
    TQvFolderNode* found = SpecialFolderToNode(Node);
    if (found) SelectNode(*found);
    return found;
}

TQvFolderNode* TQvFolderTree::GetSpecialNodeByPath(const std::wstring& Path) {
    if (!fRootNode) return nullptr;
    for (int index = 0; index < fRootNode->Count(); ++index) {
        TQvFolderNode& child = fRootNode->Child(index);
        if (SameFolderPath(child.Path(), Path)) return &child;
    }
    return nullptr;
}

// For example, "C:\Windows\System32" goes to "C:\Windows\" and "C:\Windows" to "C:\". A path with
// no separator selects the root node.
void TQvFolderTree::OpenParentFolder() {
    const std::wstring folder = Folder();
    const std::wstring path = ExcludeTrailingBackslash(folder);
    // As a directory part: "C:" is the parent part of "C:\" too.
    const std::size_t cut = path.find_last_of(L"\\:");
    SetFolder(cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1));
    // From "C:\" the cut falls at the colon, giving "C:". If that leaves the same short folder
    // selected, the drives folder is selected instead.
    if (Folder() == folder && !folder.empty() && folder.size() <= 3) SetFolder(DrivesFolderToken);
}

std::wstring TQvFolderTree::DefaultFolderPath(TQvDefaultFolder value, const std::wstring& specified) {
    switch (value) {
        case qvdfDesktop:
            return SpecialFolderPath(CSIDL_DESKTOP);
        // For example, a Windows directory of "C:\Windows" gives "C:\". A directory without a
        // drive letter gives an empty path.
        case qvdfRootDir: {
            const std::wstring windows = SpecialFolderPath(CSIDL_WINDOWS);
            return windows.size() >= 2 && windows[1] == L':' ? windows.substr(0, 2) + L"\\" : std::wstring();
        }
        case qvdfMyDocuments:
            return SpecialFolderPath(CSIDL_PERSONAL);
        case qvdfMyPictures:
            return SpecialFolderPath(CSIDL_MYPICTURES);
        case qvdfMyVideos:
            return SpecialFolderPath(CSIDL_MYVIDEO);
        case qvdfAppExe: {
            std::wstring name(MAX_PATH, L'\0');
            DWORD length;
            // GetModuleFileNameW returns the buffer size when it truncates, so the buffer doubles
            // until the name fits. For example, a 300-character path fills 260 and then fits in
            // 520.
            while ((length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()))) ==
                   name.size()) {
                name.resize(name.size() * 2);
            }
            name.resize(length);
            const std::size_t last = name.rfind(L'\\');
            // The result is the executable's directory, with its trailing backslash.
            return last == std::wstring::npos ? std::wstring() : name.substr(0, last + 1);
        }
        case qvdfSpecified:
            return specified;
        case qvdfNone:
        case qvdfDrives:
        case qvdfDevices:
            break;
    }
    return {};
}

void TQvFolderTree::SetDefaultFolder(TQvDefaultFolder value) {
    fDefaultFolder = value;
    // For qvdfSpecified the stored fFolder is the path. qvdfNone, qvdfDrives and qvdfDevices give
    // an empty path, which SetFolder turns into the root node.
    const std::wstring path = DefaultFolderPath(value, fFolder);
    if (HandleAllocated() && !IsLoading()) {
        SetFolder(path);
    } else {
        fTempStartPath = path;
    }
}

TQvFolderInfo TQvFolderTree::SelectedFolder() const {
    TQvFolderInfo info;
    TQvFolderNode* node = Selected();
    // With nothing selected, every member keeps its default value.
    if (!node) return info;
    info.Name = node->Text();
    info.Path = node->Path();
    info.PathEx = node->PathEx();
    info.RelativeIDL = node->RelativeIDL();
    info.AbsoluteIDL = node->AbsoluteIDL();
    info.ShellFolder = node->ShellFolder();
    info.ParentShellFolder = node->ParentShellFolder();
    info.Attributes = node->Attributes();
    info.DescriptionID = node->DescriptionID();
    return info;
}

void TQvFolderTree::PushFolder() {
    // The file list gets PathEx, which can name places that Path does not.
    if (fFileList) fFileList->SetFolder(SelectedPathEx());
}

void TQvFolderTree::Change(TTreeNode* Node) {
    TCustomTreeView::Change(Node);
    // Before creation finishes, the file list and OnFolderChange hear nothing. After it,
    // PushFolder runs even while loading or without a window.
    if (!fCreationFinished) return;
    PushFolder();
    if (HandleAllocated() && Node && OnFolderChange && !IsLoading()) {
        auto* node = static_cast<TQvFolderNode*>(Node);
        OnFolderChange(*this, node->Path(), node);
    }
}

void TQvFolderTree::SetAttachedFileList(TQvFileListBox* value) {
    // Replacing the list drops the old registration, so only the current list's freeing is
    // reported. Passing the same list again keeps its registration.
    if (fFileList && fFileList != value) RemoveFreeNotification(fFileList);
    fFileList = value;
    if (fFileList) FreeNotification(fFileList);
    if (!IsLoading()) PushFolder();
}
