#pragma once

// Shell item attributes: asking a folder for an item's SFGAO bits, the
// library's set that those bits map to, and the request masks callers use.

#include <windows.h>

#include <shlobj.h>

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "shell/PidlView.h"

// Member i of TQvAttributes is bit i of its 32-bit form.
enum TQvAttribute : std::uint8_t {
    qvatCanCopy,
    qvatCanMove,
    qvatCanLink,
    qvatCanRename,
    qvatCanDelete,
    qvatHasPropertySheet,
    qvatDropTarget,
    qvatLink,
    qvatShare,
    qvatReadOnly,
    qvatUnavailable,
    qvatFileSystemAncestor,
    qvatFolder,
    qvatFileSystem,
    qvatHasSubFolder,
    qvatRemovable,
    qvatCompressed,
    qvatStorage,
    qvatSystem,
    qvatEncrypted,
    qvatHidden,
    qvatIsSlow,
    qvatBrowsable,
    qvatNonEnumerated,
    qvatNewContent,
    qvatStorageAncestor,
    qvatStream,
};

// A set of TQvAttribute, stored as 32 bits.
class TQvAttributes {
public:
    constexpr TQvAttributes() noexcept = default;
    constexpr TQvAttributes(std::initializer_list<TQvAttribute> members) noexcept {
        for (const TQvAttribute member : members) Include(member);
    }

    constexpr bool Contains(TQvAttribute member) const noexcept { return (fBits & BitOf(member)) != 0; }
    constexpr void Include(TQvAttribute member) noexcept { fBits |= BitOf(member); }
    constexpr std::uint32_t Bits() const noexcept { return fBits; }

    friend constexpr bool operator==(TQvAttributes, TQvAttributes) noexcept = default;

private:
    static constexpr std::uint32_t BitOf(TQvAttribute member) noexcept { return std::uint32_t{1} << member; }

    std::uint32_t fBits = 0;
};

// The masks callers request from GetAttributesOf.
// Filling a folder node.
inline constexpr SFGAOF kFillNodeAttributeMask =
    SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK | SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_HASPROPSHEET |
    SFGAO_DROPTARGET | SFGAO_GHOSTED | SFGAO_LINK | SFGAO_SHARE | SFGAO_REMOVABLE | SFGAO_COMPRESSED |
    SFGAO_FILESYSANCESTOR | SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER;
// Refreshing a node's attributes on request: everything but STREAM and VALIDATE.
inline constexpr SFGAOF kRefreshNodeAttributeMask =
    kFillNodeAttributeMask | SFGAO_STORAGE | SFGAO_SYSTEM | SFGAO_ENCRYPTED | SFGAO_ISSLOW | SFGAO_READONLY |
    SFGAO_HIDDEN | SFGAO_NONENUMERATED | SFGAO_NEWCONTENT | SFGAO_STORAGEANCESTOR | SFGAO_BROWSABLE;
// Deciding whether an enumerated item is shown.
inline constexpr SFGAOF kShowItemAttributeMask = SFGAO_GHOSTED | SFGAO_LINK | SFGAO_SHARE | SFGAO_REMOVABLE |
                                                 SFGAO_COMPRESSED | SFGAO_FILESYSANCESTOR | SFGAO_FOLDER |
                                                 SFGAO_FILESYSTEM;
// Re-validating the drives folder after a volume arrives or goes.
inline constexpr SFGAOF kValidateAttributeMask = SFGAO_VALIDATE;

static_assert(kFillNodeAttributeMask == 0xF6038177);
static_assert(kRefreshNodeAttributeMask == 0xFEBFF17F);
static_assert(kShowItemAttributeMask == 0x76038000);
static_assert(kValidateAttributeMask == 0x01000000);

// The SFGAO bits `folder` gives for `item` (one item relative to it) when
// asked for `requestMask`; none when GetAttributesOf fails.
std::optional<SFGAOF> QueryAttributes(IShellFolder& folder, PidlView item, SFGAOF requestMask);

// The set of the SFGAO bits that have a TQvAttribute; other bits are dropped.
TQvAttributes AttributesToSet(SFGAOF bits) noexcept;
