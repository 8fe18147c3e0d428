/*
 * Builds and rebuilds the tree's single root node. ClearAndCreateRoot frees every item, then
 * CreateRootNode picks the root's ID list. The list comes from RootPIDL as a special folder or
 * custom list, or from RootPath as a path or archive, falling back to the desktop or "C:\".
 * AddRootNode adds that node, opens it and selects it. RebuildTree wraps all of this in an update
 * batch and then restores the selected folder or the root path.
 */
#include <utility>

#include "foldertree/FolderTree.h"
#include "foldertree/PathNormalize.h"
#include "foldertree/SystemPaths.h"
#include "foldertree/TreeUpdateBatch.h"
#include "shell/PidlCopy.h"
#include "shell/ShellPaths.h"
#include "shell/SpecialFolders.h"

void TQvFolderTree::RebuildTree(int mode) {
    {
        TreeUpdateBatch batch(&Items());
        // Nothing is built while loading, and the tree does not count as
        // built either: Loaded builds it then.
        if (IsLoading()) return;
        EnsureInitialized();
        // Both values are read before clearing, because AddRootNode rewrites fRootPath and the old
        // selection is freed.
        const std::wstring folder = Folder();
        const std::wstring rootPath = fRootPath;
        ClearAndCreateRoot();
        // Mode 2 restores the selected folder. Any other mode applies the saved root path again
        // when it is longer than one character.
        if (mode == 2) {
            SetFolder(folder);
        } else if (rootPath.size() > 1) {
            SetRootPath(rootPath);
        }
    }
    PushFolder();
}

void TQvFolderTree::ClearAndCreateRoot() {
    // fRootNode is cleared before the items are freed, so it never points at a freed node.
    fRootNode = nullptr;
    Items().Clear();
    CreateRootNode();
}

void TQvFolderTree::CreateRootNode() {
    UniquePidl list;
    if (fRootUsePidl) {
        // With qvpdNone the tree stays empty and has no root node.
        if (fRootPidl == qvpdNone) {
            fRootNode = nullptr;
            return;
        }
        const int id = SpecialFolderId(fRootPidl);
        if (id == -1) {
            list = PidlClone(fAllocator, fRootCustomPidl.Get());
        } else {
            list = SpecialFolderLocation(ShellOwnerWindow(), id).List;
            if (!list) list = SpecialFolderLocation(ShellOwnerWindow(), CSIDL_DESKTOP).List;
        }
    } else {
        const auto zip = IsZipArchivePath(fRootPath) ? SplitZipPath(fRootPath) : std::nullopt;
        // An archive root is parsed as the archive's own path, without normalising. A path that
        // fails to parse falls back to "C:\".
        list = zip ? ParsePath(*fRoot, zip->Archive, false) : ParsePath(*fRoot, fRootPath, true);
        if (!list) list = ParsePath(*fRoot, L"C:\\", true);
    }
    AddRootNode(std::move(list));
}

void TQvFolderTree::AddRootNode(UniquePidl list) {
    // fRootNode stays null while the node is opened and selected, so node lookups made from those
    // calls find nothing.
    fRootNode = nullptr;
    auto& node = static_cast<TQvFolderNode&>(Items().AddChild(nullptr, L""));
    node.SetNodeInfo(fRoot, std::move(list), false);
    node.UpdateNodeText();
    node.SetHasChildren(true);
    node.UpdateNodeImages();
    node.SetDescriptionID(1);

    fDesignStart = true;
    node.Expand(false);
    SetSelected(&node);

    fRootNode = &node;
    // RootPath becomes the file-system path of the root's relative list, or empty when it has
    // none.
    if (!fRootUsePidl) fRootPath = PidlToPath(node.RelativeIDL()).value_or(std::wstring());
}

UniquePidl TQvFolderTree::ParsePath(IShellFolder& folder, const std::wstring& path, bool normalise) const {
    const std::wstring parsed = normalise ? NormalizePath(path, SystemPaths()) : path;
    return PathToPidl(ShellOwnerWindow(), folder, parsed);
}

bool TQvFolderTree::IsZipArchivePath(const std::wstring& path) const {
    // A folder named like an archive (photos.zip) is enumerated as a folder.
    const auto parts = SplitZipPath(path);
    // For example, an existing directory named photos.zip is not treated as an archive.
    return parts && !DirectoryExists(parts->Archive);
}

void TQvFolderTree::UpdateNode(TTreeNode* Node) {
    if (!Node) return;
    auto& node = static_cast<TQvFolderNode&>(*Node);
    const ComPtr<IShellFolder> parent = node.ParentShellFolder();
    if (!parent) return;
    TreeUpdateBatch batch(&Items());
    // The node's path is parsed again against its parent folder, and its text and images follow
    // the new list. A node without a parent folder is left as it is.
    node.SetNodeInfo(parent, ParsePath(*parent, node.Path(), false), false);
    node.UpdateNodeText();
    node.UpdateNodeImages();
}
