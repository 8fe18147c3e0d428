/*
 * Keeps the shell data of one tree node (relative and absolute identifier lists, parent folder,
 * attribute bits) and derives from it the node's text, images, check state and paths. The node's
 * own folder is bound lazily and dropped whenever its relative list changes. A refresh of the
 * children runs in a fixed order: ClearUpdatedFlags indexes every child by its item bytes,
 * FindUnupdatedChild is called for each enumerated item and falls back to a name index built on
 * the first byte miss, and DeleteStaleChildren removes what stayed unmatched. Zip folder nodes
 * skip the shell calls and build their paths from node texts.
 */
#include "foldertree/FolderNode.h"

#include <string>
#include <utility>

#include "foldertree/FolderTree.h"
#include "foldertree/PathNormalize.h"
#include "shell/DisplayName.h"
#include "shell/NodeImages.h"
#include "shell/Pidl.h"
#include "shell/PidlCopy.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellPaths.h"

namespace {

constexpr UINT kStateImageMask = 0xF000;
constexpr UINT kCheckedStateImage = 0x2000;

// The name that identifies `item` within `folder`, as bytes; empty when the
// shell gives none.
std::string NameKey(IShellFolder& folder, PidlView item) {
    // The parsing name within the folder is turned into its raw wide-character bytes, so "ab"
    // gives a 4-byte key; an empty name gives an empty key, which FindUnupdatedChildByName treats
    // as no match.
    const std::wstring name = ShellDisplayName(folder, item, SHGDN_INFOLDER | SHGDN_FORPARSING);
    return {reinterpret_cast<const char*>(name.data()), name.size() * sizeof(wchar_t)};
}

}  // namespace

TQvFolderNode::TQvFolderNode(TTreeNodes& AOwner) : TTreeNode(AOwner) {}

// The monitor goes first, so that its thread has ended before anything it
// serves does. The lists free themselves through the allocator they were
// made with, and the interfaces release themselves.
TQvFolderNode::~TQvFolderNode() { FreeMonitor(); }

// The static_cast relies on every node being made by the tree's CreateNode.
TQvFolderTree& TQvFolderNode::Tree() const { return static_cast<TQvFolderTree&>(TreeView()); }

bool TQvFolderNode::IsSystemObject() const { return (fNodeInfo.Attributes & SFGAO_FILESYSTEM) == 0; }

const ComPtr<IShellFolder>& TQvFolderNode::ShellFolder() {
    // A bind that left the folder empty clears the flag here, so each later call tries binding
    // again.
    if (fBinded && !fNodeInfo.ShellFolder) fBinded = false;
    if (!fBinded) BindShellFolder();
    return fNodeInfo.ShellFolder;
}

void TQvFolderNode::BindShellFolder() {
    // Zip folder nodes and nodes without a parent folder are never bound.
    if (fIsZipFolder || !fNodeInfo.ParentShellFolder) return;
    // Set before binding; if BindToFolder gives an empty folder, the next ShellFolder call sees
    // that and retries.
    fBinded = true;
    // An empty relative list names the parent folder itself, so that folder is shared rather than
    // bound again.
    if (PidlItemCount(fNodeInfo.RelativeIDL.Get()) == 0) {
        fNodeInfo.ShellFolder = fNodeInfo.ParentShellFolder;
    } else {
        fNodeInfo.ShellFolder = BindToFolder(*fNodeInfo.ParentShellFolder, fNodeInfo.RelativeIDL.Get());
    }
}

void TQvFolderNode::UnbindShellFolder() {
    fBinded = false;
    fNodeInfo.ShellFolder.Reset();
}

TQvAttributes TQvFolderNode::Attributes() {
    // Without a parent folder or a relative list, only the stored bits are converted.
    if (fNodeInfo.ParentShellFolder && fNodeInfo.RelativeIDL) {
        ReadAttributes(*fNodeInfo.ParentShellFolder, fNodeInfo.RelativeIDL.Get());
    }
    return AttributesToSet(fNodeInfo.Attributes);
}

void TQvFolderNode::ReadAttributes(IShellFolder& folder, PidlView item) {
    // A failed query leaves the previous bits in place.
    if (const auto bits = QueryAttributes(folder, item, kRefreshNodeAttributeMask)) fNodeInfo.Attributes = *bits;
}

int TQvFolderNode::PidlLevel() const { return PidlItemCount(fNodeInfo.AbsoluteIDL.Get()); }

void TQvFolderNode::UpdateNodeText() {
    if (fIsZipFolder || !fNodeInfo.ParentShellFolder) return;
    IShellFolder& folder = *fNodeInfo.ParentShellFolder;
    const PidlView relative = fNodeInfo.RelativeIDL.Get();
    std::wstring text;
    // The root's relative list is its whole absolute list, so the name of its last item is asked
    // for first, and the full list's name only when that gives nothing.
    if (!Parent() && PidlItemCount(relative) >= 1) {
        text = ShellDisplayName(folder, PidlLastItem(relative), SHGDN_NORMAL);
        if (text.empty()) text = ShellDisplayName(folder, relative, SHGDN_NORMAL);
    } else {
        text = ShellDisplayName(folder, relative, SHGDN_NORMAL);
    }
    SetText(std::move(text));
}

std::wstring TQvFolderNode::GetSubPath(PidlView item) {
    // May bind the folder; an empty folder gives an empty path.
    const ComPtr<IShellFolder>& folder = ShellFolder();
    if (!folder) return {};
    return ShellDisplayName(*folder, item, SHGDN_FORPARSING);
}

std::wstring TQvFolderNode::Path() {
    // Tried in order: the path inside an archive, the file-system path of the absolute list, then
    // a device path.
    if (fIsZipFolder) return ZipFolderPath();
    if (auto path = PidlToPath(fNodeInfo.AbsoluteIDL.Get())) return *path;
    return DevicePath();
}

std::wstring TQvFolderNode::ZipFolderPath() {
    std::wstring path;
    TQvFolderNode* node = this;
    // Each zip node puts its text and "\" in front, so nodes "x" then "y" give "x\y\" before the
    // archive's path is added; without an archive node, or when it has no path, the relative part
    // is returned alone.
    while (node && node->fIsZipFolder) {
        path = node->Text() + L"\\" + path;
        node = node->Parent();
    }
    // The archive's own node.
    if (node) {
        if (auto archive = PidlToPath(node->AbsoluteIDL())) path = IncludeTrailingBackslash(*archive) + path;
    }
    return path;
}

std::wstring TQvFolderNode::DevicePath() {
    TQvFolderTree& tree = Tree();
    // Device paths exist only when devices are shown under the drives folder, and only for storage
    // items outside the file system.
    if (!tree.ViewTypes().Contains(qvvtDevices) || tree.RootPIDL() != qvpdDrives) return {};
    const TQvAttributes attributes = Attributes();
    if (!attributes.Contains(qvatStorageAncestor) || attributes.Contains(qvatFileSystemAncestor)) return {};
    std::wstring path;
    // The loop stops at the root, whose text is never included: root > "Phone" > "Internal" gives
    // "\Phone\Internal", returned as "WPD:Phone\Internal"; the root itself yields an empty path.
    for (TQvFolderNode* node = this; node->Parent(); node = node->Parent()) path = L"\\" + node->Text() + path;
    if (path.empty()) return {};
    return L"WPD:" + path.substr(1);
}

std::wstring TQvFolderNode::PathEx() {
    const std::wstring path = Path();
    const TQvFolderTree& tree = Tree();
    // The drives token applies only when there is no path, while the desktop token replaces
    // whatever path was found.
    if (path.empty() && tree.SameIDList(tree.MyPCPidl(), AbsoluteIDL())) return TQvFolderTree::DrivesFolderToken;
    if (tree.SameIDList(tree.DesktopPidl(), AbsoluteIDL())) return TQvFolderTree::DesktopFolderToken;
    return path;
}

bool TQvFolderNode::Checked() const {
    UINT state = 0;
    // A failed state read counts as unchecked.
    if (!GetState(kStateImageMask, state)) return false;
    return (state & kStateImageMask) == kCheckedStateImage;
}

void TQvFolderNode::SetChecked(bool value) {
    // Compared with the cached fChecked rather than the control, so setting the same value again
    // changes nothing and raises no event.
    if (value == fChecked) return;
    fChecked = value;
    UINT state = 0;
    if (GetState(kStateImageMask, state)) {
        // Bits 12 and 13 hold state images 1 (unchecked) and 2 (checked).
        constexpr UINT kCheckBits = 0x3000;
        // Other state bits are kept; true writes INDEXTOSTATEIMAGEMASK(2), that is 2 << 12 =
        // 0x2000, the value Checked compares against.
        SetState(kStateImageMask, (state & ~kCheckBits) | INDEXTOSTATEIMAGEMASK(value ? 2 : 1));
    }
    TQvFolderTree& tree = Tree();
    // The event reports the state read back from the control, which is false when the control
    // cannot answer.
    if (tree.OnCheckBoxChanged) tree.OnCheckBoxChanged(tree, *this, Checked());
}

void TQvFolderNode::SetNodeInfo(const ComPtr<IShellFolder>& folder, UniquePidl list, bool recurse) {
    if (fIsZipFolder || !folder) return;
    // Attributes are read for the new list when one is given, else for the stored relative list.
    const PidlView item = list ? PidlView(list.Get()) : PidlView(fNodeInfo.RelativeIDL.Get());
    if (const auto bits = QueryAttributes(*folder, item, kFillNodeAttributeMask)) fNodeInfo.Attributes = *bits;
    fNodeInfo.ParentShellFolder = folder;
    if (list) {
        // The bound folder belonged to the old list, so it is dropped and rebound on the next
        // ShellFolder call.
        UnbindShellFolder();
        // The node's lists are freed with the tree's allocator, whoever made them.
        fNodeInfo.RelativeIDL = TakeOwnership(list.Detach(), Tree().Allocator());
    }
    FinishNodeInfo(recurse);
}

void TQvFolderNode::FinishNodeInfo(bool recurse) {
    const ComPtr<IMalloc>& allocator = Tree().Allocator();
    if (TQvFolderNode* parent = Parent()) {
        // A parent whose folder cannot be bound contributes an empty view instead of its absolute
        // list.
        const PidlView parentList = parent->ShellFolder() ? PidlView(parent->AbsoluteIDL()) : PidlView();
        fNodeInfo.AbsoluteIDL = PidlAppend(allocator, parentList, fNodeInfo.RelativeIDL.Get());
    } else {
        // The root's relative list is already absolute, so it is copied as it stands.
        fNodeInfo.AbsoluteIDL = PidlClone(allocator, fNodeInfo.RelativeIDL.Get());
    }
    if (!recurse) return;
    // A local reference keeps the folder alive for the whole loop.
    const ComPtr<IShellFolder> folder = ShellFolder();
    if (!folder) return;
    // This node's absolute list is rebuilt first because every child appends its own list to it;
    // zip children and their subtrees are skipped.
    for (int index = 0; index < Count(); ++index) {
        TQvFolderNode& child = Child(index);
        if (child.fIsZipFolder) continue;
        if (const auto bits = QueryAttributes(*folder, child.RelativeIDL(), kFillNodeAttributeMask)) {
            child.fNodeInfo.Attributes = *bits;
        }
        child.fNodeInfo.ParentShellFolder = folder;
        child.UnbindShellFolder();
        child.FinishNodeInfo(true);
    }
}

void TQvFolderNode::UpdateNodeImages() {
    NodeImageIndexes images;
    // Zip folders get the generic folder images and no overlay.
    if (fIsZipFolder) {
        images = FolderImageIndexes();
        SetOverlayIndex(-1);
    } else {
        images = ItemImageIndexes(fNodeInfo.ParentShellFolder.Get(), fNodeInfo.RelativeIDL.Get(),
                                  fNodeInfo.AbsoluteIDL.Get(), HasAttribute(SFGAO_FOLDER));
        SetOverlayIndex(NodeOverlayIndex(fNodeInfo.Attributes, Tree().ShowIconOverlays()));
    }
    SetImageIndex(images.Image);
    SetSelectedIndex(images.Selected);
}

void TQvFolderNode::ClearUpdatedFlags() {
    fUnmatchedChildren.Clear();
    fUnmatchedChildrenByName.Clear();
    fNameIndexBuilt = false;
    // Children are added in tree order, so of two children with equal bytes the earlier one is
    // taken first; the name index is emptied and rebuilt only when needed.
    for (int index = 0; index < Count(); ++index) {
        TQvFolderNode& child = Child(index);
        child.fNodeInfo.Updated = false;
        child.fMatched = false;
        fUnmatchedChildren.Add(FirstItemBytes(child.RelativeIDL()), &child);
    }
}

TQvFolderNode* TQvFolderNode::FindUnupdatedChild(PidlView item) {
    // Bytes are tried first and names only after a miss; the child is then marked matched, so no
    // index hands it out again, and updated, so DeleteStaleChildren keeps it.
    TQvFolderNode* child = fUnmatchedChildren.Take(FirstItemBytes(item.Get()), IsUnmatched);
    if (!child) child = FindUnupdatedChildByName(item);
    if (child) {
        child->fMatched = true;
        child->fNodeInfo.Updated = true;
    }
    return child;
}

// An item's bytes change with its time stamp, which changes whenever the
// folder's contents do; the name is what stays. Names cost a shell call
// each, so they are read only once bytes have failed to match.
TQvFolderNode* TQvFolderNode::FindUnupdatedChildByName(PidlView item) {
    const ComPtr<IShellFolder>& folder = ShellFolder();
    if (!folder) return nullptr;
    // Built once per refresh, on the first byte miss, from the children unmatched at that moment;
    // children matched later are skipped by IsUnmatched.
    if (!fNameIndexBuilt) {
        fNameIndexBuilt = true;
        for (int index = 0; index < Count(); ++index) {
            TQvFolderNode& child = Child(index);
            // Children without a relative list have no name to index.
            if (child.fMatched || !child.RelativeIDL()) continue;
            fUnmatchedChildrenByName.Add(NameKey(*folder, child.RelativeIDL()), &child);
        }
    }
    const std::string key = NameKey(*folder, item);
    // An item without a name never matches, which keeps empty names from pairing with each other.
    return key.empty() ? nullptr : fUnmatchedChildrenByName.Take(key, IsUnmatched);
}

void TQvFolderNode::DeleteStaleChildren() {
    // The indexes point at children that may go now.
    fUnmatchedChildren.Clear();
    fUnmatchedChildrenByName.Clear();
    fNameIndexBuilt = false;
    // Walking backwards means a deletion never shifts a child that has not been visited yet.
    for (int index = Count() - 1; index >= 0; --index) {
        TQvFolderNode& child = Child(index);
        // Updated is cleared by ClearUpdatedFlags, so running this without that call first would
        // delete nothing.
        if (!child.fNodeInfo.Updated) child.Delete();
    }
}

void TQvFolderNode::MarkZipFolder() {
    fIsZipFolder = true;
    // Marked updated, so the refresh under way does not delete the new zip node.
    fNodeInfo.Updated = true;
    fNodeInfo.DescriptionID = 0;
}
