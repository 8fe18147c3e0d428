#include <utility>

#include "foldertree/FolderTree.h"
#include "foldertree/TreeUpdateBatch.h"
#include "shell/Pidl.h"
#include "shell/PidlCopy.h"

void TQvFolderTree::DeviceChanged(WPARAM event, const DEV_BROADCAST_HDR& header) {
    DeviceChange change{event};
    // A header too short for a volume's would be read past its end.
    if (header.dbch_devicetype == DBT_DEVTYP_VOLUME && header.dbch_size >= sizeof(DEV_BROADCAST_VOLUME)) {
        change.Volume = true;
        change.UnitMask = reinterpret_cast<const DEV_BROADCAST_VOLUME&>(header).dbcv_unitmask;
    }
    if (ChangesMustWait()) {
        fPendingDeviceChanges.push_back(change);
        ScheduleDeferredChanges();
        return;
    }
    ApplyDeviceChange(change);
}

void TQvFolderTree::ApplyDeviceChange(const DeviceChange& change) {
    if (fMyPC) {
        // Makes the drives folder look at its drives again; the answer itself
        // says nothing we need.
        SFGAOF validate = fUseShellCache ? 0 : SFGAO_VALIDATE;
        fMyPC->GetAttributesOf(0, nullptr, &validate);
    }
    if (!fRootNode || !fMyPCPidl) return;

    const int level = fRootNode->PidlLevel();
    if (level <= 1) {
        // The root is the desktop, the drives folder or another top-level item.
        TQvFolderNode* drives = FindNodeByIDList(fMyPCPidl.Get(), false, true);
        if (change.Volume) {
            VolumeChanged(change.Event, change.UnitMask, drives);
        } else if (drives && drives->Count() > 0) {
            RefreshNode(drives, false);
        }
    } else if (level == 2 && change.Volume) {
        // The root is a drive when its parent is the drives folder.
        const UniquePidl parent = PidlClone(fAllocator, fRootNode->AbsoluteIDL());
        PidlRemoveLastItem(parent.Get());
        if (SameIDList(parent.Get(), fMyPCPidl.Get())) VolumeChanged(change.Event, change.UnitMask, nullptr);
    }
}

void TQvFolderTree::VolumeChanged(WPARAM event, DWORD unitMask, TQvFolderNode* drives) {
    const TreeUpdateBatch batch(&Items());
    if (drives) {
        DriveNodesChanged(event, unitMask, *drives);
    } else {
        RootDriveChanged(unitMask);
    }
}

void TQvFolderTree::RootDriveChanged(DWORD unitMask) {
    struct ShowErrorsOff {
        bool& value;
        bool saved = std::exchange(value, false);
        ~ShowErrorsOff() { value = saved; }
    } quiet{fShowErrors};
    const std::wstring path = fRootNode->Path();
    if (path.empty() || path.size() > 3) return;
    for (int bit = 0; bit < 26; ++bit) {
        if ((unitMask & (1u << bit)) && path.front() == static_cast<wchar_t>(L'A' + bit)) {
            UpdateNode(fRootNode);
            RefreshNode(fRootNode, false);
        }
    }
}

void TQvFolderTree::DriveNodesChanged(WPARAM event, DWORD unitMask, TQvFolderNode& drives) {
    for (int index = 0; index < drives.Count(); ++index) {
        TQvFolderNode& drive = drives.Child(index);
        if (!drive.HasAttribute(SFGAO_FILESYSTEM)) continue;
        const std::wstring path = drive.Path();
        if (path.empty()) continue;
        wchar_t letter = path.front();
        if (letter >= L'a' && letter <= L'z') letter = static_cast<wchar_t>(letter - L'a' + L'A');
        const int bit = letter - L'A';
        if (bit < 0 || bit > 31 || !(unitMask & (1u << bit))) continue;
        if (event == DBT_DEVICEREMOVECOMPLETE) {
            drive.DeleteChildren();
            // Its folder is gone with the volume: a new monitor comes with
            // the next enumeration of its children, which the next opening
            // makes even with UpdateOnExpand off.
            drive.StopMonitor();
            drive.SetEnumerated(false);
        }
        drive.SetHasChildren(true);
        UpdateNode(&drive);
    }
}
