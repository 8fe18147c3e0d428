// Renaming a folder in place.

#include <array>

#include "foldertree/FolderTree.h"

namespace {

// The buffer the shell's rename takes the new name in.
constexpr std::size_t kNameBufferLength = MAX_PATH;

// The in-folder editing form: the name as the user types it, without the
// folder's path.
constexpr SHGDNF kRenameNameFlags = SHGDN_INFOLDER | SHGDN_FOREDITING;

// The shortest path that is not a drive root ("C:\").
constexpr std::size_t kDriveRootLength = 3;

}  // namespace

bool TQvFolderNode::SetDisplayName(const std::wstring& NewName) {
    if (fIsZipFolder || NewName == Text()) return false;
    // A name the buffer cannot hold whole would rename the folder to a cut
    // one: refused instead.
    if (NewName.size() >= kNameBufferLength) return false;
    const ComPtr<IShellFolder> folder = fNodeInfo.ParentShellFolder;
    if (!folder) return false;
    std::array<wchar_t, kNameBufferLength> buffer{};
    NewName.copy(buffer.data(), NewName.size());
    TQvFolderTree& tree = Tree();
    UniquePidl renamed;
    HRESULT result = E_FAIL;
    {
        // The shell may ask or report in a window of its own, whose message
        // loop serves monitor reports and device broadcasts: they would
        // refresh the parent and free this node under the call.
        const TQvFolderTree::ChangesHeld held(tree);
        result =
            folder->SetNameOf(tree.ShellOwnerWindow(), RelativeIDL(), buffer.data(), kRenameNameFlags, renamed.Put());
    }
    // File-system folders hand out the new list; without one the node has
    // nothing to follow the folder with.
    if (result != S_OK || !renamed) return false;
    SetNodeInfo(folder, std::move(renamed), true);
    // The monitors watch by path: the old ones would watch a folder that is
    // no longer there.
    RestartMonitors();
    if (TQvFolderNode* parent = Parent()) tree.SortChildren(*parent, false);
    tree.Change(this);
    return true;
}

bool TQvFolderTree::CanEdit(TTreeNode& Node) {
    if (!TCustomTreeView::CanEdit(Node)) return false;
    auto& node = static_cast<TQvFolderNode&>(Node);
    // Neither drive roots nor folders without a file-system path get a new name.
    return node.HasAttribute(SFGAO_CANRENAME) && node.Path().size() > kDriveRootLength;
}

void TQvFolderTree::Edit(const TVITEMW& Item) {
    if (!Item.pszText) return;
    std::wstring text = Item.pszText;
    auto* node = static_cast<TQvFolderNode*>(NodeFromItem(Item.hItem));
    if (OnEdited) OnEdited(*this, node, text);
    if (node && node->SetDisplayName(text)) node->SetText(std::move(text));
}
