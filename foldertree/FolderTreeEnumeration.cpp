#include <optional>
#include <utility>

#include "core/QvException.h"
#include "core/ZipDirectory.h"
#include "foldertree/FolderTree.h"
#include "foldertree/PathNormalize.h"
#include "foldertree/SystemPaths.h"
#include "foldertree/TreeUpdateBatch.h"
#include "foldertree/WaitCursor.h"
#include "shell/DescriptionId.h"
#include "shell/ShellNamespace.h"

namespace {

// {018D5C66-4533-4307-9B53-224DE2ED1FE6}: the cloud storage folder.
constexpr CLSID kCloudFolder = {0x018D5C66, 0x4533, 0x4307, {0x9B, 0x53, 0x22, 0x4D, 0xE2, 0xED, 0x1F, 0xE6}};
// The system folders that qvvtOtherSystemFolders lets the tree show.
constexpr CLSID kOtherSystemFolders[] = {
    {0x0DB7E03F, 0xFC29, 0x4DC6, {0x90, 0x20, 0xFF, 0x41, 0xB5, 0x9E, 0x51, 0x3A}},
    {0x59031A47, 0x3F72, 0x44A7, {0x89, 0xC5, 0x55, 0x95, 0xFE, 0x6B, 0x30, 0xEE}},
    {0x031E4825, 0x7B94, 0x4DC3, {0xB1, 0x31, 0xE9, 0x46, 0xB4, 0x4C, 0x8D, 0xD5}},
    {0x21EC2020, 0x3AEA, 0x1069, {0xA2, 0xDD, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D}},
    {0x26EE0668, 0xA00A, 0x44D7, {0x93, 0x71, 0xBE, 0xB0, 0x64, 0xC9, 0x86, 0x83}},
};
// SHDESCRIPTIONID's id of a network drive.
constexpr int kNetworkDriveId = 9;

bool IsOtherSystemFolder(const CLSID& classId) {
    for (const CLSID& other : kOtherSystemFolders) {
        if (IsEqualCLSID(classId, other)) return true;
    }
    return false;
}

// Two node texts in the user's order, letter case ignored.
int CompareTexts(const std::wstring& a, const std::wstring& b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) - CSTR_EQUAL;
}

bool HasZipExtension(const std::wstring& path) {
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || path.find(L'\\', dot) != std::wstring::npos) return false;
    return SameText(path.substr(dot), L".zip");
}

}  // namespace

SHCONTF TQvFolderTree::EnumerationFlags() const {
    return SHCONTF_FOLDERS | (fViewTypes.Contains(qvvtHiddenFolders) ? SHCONTF_INCLUDEHIDDEN : 0);
}

bool TQvFolderTree::CanExpand(TTreeNode& Node) {
    bool allow = fDesignStart;
    if (OnExpanding) OnExpanding(*this, Node, allow);
    auto& node = static_cast<TQvFolderNode&>(Node);
    if (allow && (fUpdateOnExpand || !node.NodeInfo().Expanded)) {
        RefreshNode(&node, fUpdateRecursive);
        node.SetEnumerated(true);
    }
    if (allow) ResumeMonitorsBelow(node);
    return allow;
}

void TQvFolderTree::RefreshNode(TQvFolderNode* Node, bool Recursive) {
    if (!Node) return;
    const WaitCursor wait;
    const TreeUpdateBatch batch(&Items());
    PopulateNode(*Node, Recursive);
    if (!Recursive) return;
    for (int index = 0; index < Node->Count(); ++index) {
        TQvFolderNode& child = Node->Child(index);
        if (child.Count() > 0 && child.Expanded()) {
            RefreshNode(&child, true);
        } else {
            child.SetEnumerated(false);
        }
    }
}

void TQvFolderTree::RefreshAll() { RefreshNode(fRootNode, true); }

void TQvFolderTree::PopulateNode(TQvFolderNode& node, bool recursive) {
    // A folder inside an archive got its children with the archive's node.
    if (node.IsZipFolder()) return;
    if (IsZipArchivePath(node.Path())) {
        if (node.Count() == 0 || recursive) PopulateZipFolder(node);
        return;
    }
    const ComPtr<IShellFolder> folder = node.ShellFolder();
    if (!folder) return;

    // RefreshNode, the only caller, shows the wait cursor and holds the update batch.
    node.ClearUpdatedFlags();
    if (const ComPtr<IEnumIDList> items = EnumerateItems(ShellOwnerWindow(), *folder, EnumerationFlags())) {
        FetchEachItem(*items, [&](UniquePidl item) { AddFolderItem(node, std::move(item)); });
    }
    node.DeleteStaleChildren();
    // Also a folder in which nothing is shown (the shell may claim sub-folders
    // that are not there, as Wine does for every folder): a sub-folder made
    // in it later must still appear.
    node.StartMonitor();
    node.SetHasChildren(node.Count() > 0);
    SortChildren(node, false);
}

bool TQvFolderTree::AddFolderItem(TQvFolderNode& parent, UniquePidl item) {
    TQvFolderNode* existing = parent.FindUnupdatedChild(item.Get());
    const ComPtr<IShellFolder> folder = parent.ShellFolder();
    const SFGAOF attributes = QueryAttributes(*folder, item.Get(), kShowItemAttributeMask).value_or(0);
    const ShellDescriptionId description = DescriptionIdOf(*folder, item.Get());
    const CLSID* classId = description.ClassId ? &*description.ClassId : nullptr;

    if (!ItemAllowed(parent, item.Get(), attributes, description.Id, classId)) {
        // The refresh deletes a node that was shown before.
        if (existing) existing->SetUpdated(false);
        return false;
    }

    if (existing) {
        existing->SetNodeInfo(folder, std::move(item), false);
        existing->UpdateNodeText();
        FinishFolderItem(parent, *existing, description.Id);
    } else {
        // Filled before it joins the window: the control is written once.
        Items().AddChild(&parent, L"", [&](TTreeNode& made) {
            auto& node = static_cast<TQvFolderNode&>(made);
            node.SetNodeInfo(folder, std::move(item), false);
            node.UpdateNodeText();
            node.SetEnumerated(false);
            FinishFolderItem(parent, node, description.Id);
        });
    }
    return true;
}

void TQvFolderTree::FinishFolderItem(TQvFolderNode& parent, TQvFolderNode& node, int descriptionId) {
    // Every folder whose children are shown is watched (with AutoRefresh on).
    parent.StartMonitor();
    node.SetUpdated(true);
    node.SetDescriptionID(descriptionId);

    const bool hasSubFolders = node.HasAttribute(SFGAO_HASSUBFOLDER);
    if (!hasSubFolders) {
        node.SetEnumerated(false);
        node.DeleteChildren();
        // So that a sub-folder made in it later gives it its expand button.
        node.StartMonitor();
    }
    node.SetHasChildren(hasSubFolders);
    node.UpdateNodeImages();
}

bool TQvFolderTree::ItemAllowed(TQvFolderNode& parent, PidlView item, SFGAOF attributes, int descriptionId,
                                const CLSID* classId) {
    // The parsing name costs a shell call: asked once, and only when a rule needs it.
    std::optional<std::wstring> subPath;
    const auto path = [&]() -> const std::wstring& {
        if (!subPath) subPath = parent.GetSubPath(item);
        return *subPath;
    };

    bool allow = true;
    if (!(attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR))) {
        const bool device = path().find(L"\\\\?\\") != std::wstring::npos;
        allow = fViewTypes.Contains(device ? qvvtDevices : qvvtVirtualFolders);
    }
    const bool known = fViewTypes.Contains(qvvtKnownNetworkDrives);
    const bool unknown = fViewTypes.Contains(qvvtUnknownNetworkDrives);
    if (descriptionId == kNetworkDriveId && !(known && unknown)) {
        const bool exists = DirectoryExists(path());
        if ((exists && !known) || (!exists && !unknown)) allow = false;
    }
    if (classId) {
        if (!fViewTypes.Contains(qvvtCloudFolders) && IsEqualCLSID(*classId, kCloudFolder)) allow = false;
        const bool otherShown = fViewTypes.Contains(qvvtOtherSystemFolders);
        if (!otherShown && IsOtherSystemFolder(*classId)) allow = false;
        if (!otherShown && parent.Level() == 0 && fRootUsePidl && fRootPidl == qvpdDesktop &&
            (attributes & SFGAO_FOLDER) && IsEqualCLSID(*classId, CLSID_NULL)) {
            allow = false;
        }
    }
    if (allow && !fViewTypes.Contains(qvvtZipFiles) && HasZipExtension(path())) allow = false;
    if (allow && (attributes & SFGAO_FILESYSTEM) && OnAddFolder) {
        OnAddFolder(*this, path(), AttributesToSet(attributes), descriptionId, allow);
    }
    return allow;
}

void TQvFolderTree::SortChildren(TQvFolderNode& node, bool recursive) {
    // The shell's comparison is costly and its order is nearly always that
    // of the names: ordered by name first, the children then cost it one
    // comparison each, and a full sort by the shell only when it differs.
    node.CustomSort([](TTreeNode& a, TTreeNode& b) { return CompareTexts(a.Text(), b.Text()); }, recursive);
    node.CustomSort(
        [this](TTreeNode& a, TTreeNode& b) {
            return CompareNodes(static_cast<TQvFolderNode&>(a), static_cast<TQvFolderNode&>(b));
        },
        recursive);
}

int TQvFolderTree::CompareNodes(TQvFolderNode& a, TQvFolderNode& b) {
    if (a.IsZipFolder() || b.IsZipFolder()) return CompareTexts(a.Text(), b.Text());
    const ComPtr<IShellFolder>& folder = a.ParentShellFolder();
    if (!folder) return 0;
    // The shell's order by the name column is the low 16 bits, signed.
    return static_cast<short>(folder->CompareIDs(0, a.RelativeIDL(), b.RelativeIDL()) & 0xFFFF);
}

namespace {

void MarkZipSubtreeUnconfirmed(TQvFolderNode& node) {
    for (int index = 0; index < node.Count(); ++index) {
        TQvFolderNode& child = node.Child(index);
        child.SetUpdated(false);
        MarkZipSubtreeUnconfirmed(child);
    }
}

void DeleteUnconfirmedZipFolders(TQvFolderNode& node) {
    for (int index = node.Count() - 1; index >= 0; --index) {
        TQvFolderNode& child = node.Child(index);
        if (!child.NodeInfo().Updated) {
            child.Delete();
        } else {
            DeleteUnconfirmedZipFolders(child);
        }
    }
    node.SetHasChildren(node.Count() > 0);
}

}  // namespace

void TQvFolderTree::PopulateZipFolder(TQvFolderNode& node) {
    // Refreshed in place like a shell folder, so that the open folders and
    // the selection inside the archive survive.
    MarkZipSubtreeUnconfirmed(node);
    try {
        const TQvZipDirectory archive(node.Path());
        for (const ZipEntry& entry : archive.Entries()) {
            if (entry.IsFolder) AddZipPath(node, entry.Path);
        }
    } catch (const EQvException&) {
        // Deliberate: an archive that cannot be read shows as a folder without children.
    }
    DeleteUnconfirmedZipFolders(node);
    SortChildren(node, true);
}

TQvFolderNode& TQvFolderTree::AddZipPath(TQvFolderNode& parent, const std::wstring& path) {
    const std::size_t separator = path.find(L'\\');
    if (separator != std::wstring::npos) {
        TQvFolderNode& first = AddZipPath(parent, path.substr(0, separator));
        return AddZipPath(first, path.substr(separator + 1));
    }
    for (int index = 0; index < parent.Count(); ++index) {
        TQvFolderNode& child = parent.Child(index);
        if (SameText(child.Text(), path)) {
            child.SetUpdated(true);
            return child;
        }
    }
    auto& child = static_cast<TQvFolderNode&>(Items().AddChild(&parent, path));
    child.MarkZipFolder();
    child.UpdateNodeImages();
    return child;
}
