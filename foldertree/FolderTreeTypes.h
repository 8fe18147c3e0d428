#pragma once

// The value types of the folder tree's properties: the root special folder,
// the view types and the default folder.

#include <cstdint>
#include <initializer_list>

// The special folder the tree is rooted at (RootPIDL).
enum TPidl : std::uint8_t {
    qvpdDesktop,
    qvpdDesktopFolder,
    qvpdDrives,
    qvpdNetwork,
    qvpdDocuments,
    qvpdPictures,
    qvpdVideo,
    qvpdMusic,
    qvpdProgramFiles,
    qvpdAppData,
    qvpdLocalAppData,
    qvpdStartMenu,
    qvpdRecycleBin,
    qvpdStartUp,
    qvpdFavorites,
    qvpdCustom,
    qvpdNone,
};

// The shell's special folder id (CSIDL) for `value`: -1 for qvpdCustom,
// whose root is a list of its own; 0, the desktop, for qvpdNone.
int SpecialFolderId(TPidl value) noexcept;

// What the tree shows besides plain file-system folders; member i is bit i.
enum TQvViewType : std::uint8_t {
    qvvtVirtualFolders,
    qvvtHiddenFolders,
    qvvtKnownNetworkDrives,
    qvvtUnknownNetworkDrives,
    qvvtDesktopFolders,
    qvvtZipFiles,
    qvvtCloudFolders,
    qvvtDevices,
    qvvtOtherSystemFolders,
};

// A set of TQvViewType stored in 16 bits.
class TQvViewTypes {
public:
    constexpr TQvViewTypes() noexcept = default;
    constexpr TQvViewTypes(std::initializer_list<TQvViewType> members) noexcept {
        for (const TQvViewType member : members) Include(member);
    }
    constexpr bool Contains(TQvViewType member) const noexcept { return (fBits & BitOf(member)) != 0; }
    constexpr void Include(TQvViewType member) noexcept { fBits = static_cast<std::uint16_t>(fBits | BitOf(member)); }
    constexpr std::uint16_t Bits() const noexcept { return fBits; }

    friend constexpr bool operator==(TQvViewTypes, TQvViewTypes) noexcept = default;

private:
    static constexpr std::uint16_t BitOf(TQvViewType member) noexcept {
        return static_cast<std::uint16_t>(1u << member);
    }

    std::uint16_t fBits = 0;
};

inline constexpr TQvViewTypes kDefaultViewTypes{qvvtVirtualFolders, qvvtDesktopFolders};
static_assert(kDefaultViewTypes.Bits() == 17);

// The folder the tree starts at (DefaultFolder).
enum TQvDefaultFolder : std::uint8_t {
    qvdfNone,
    qvdfDesktop,
    qvdfDrives,
    qvdfRootDir,
    qvdfMyDocuments,
    qvdfMyPictures,
    qvdfMyVideos,
    qvdfDevices,
    qvdfAppExe,
    qvdfSpecified,
};
