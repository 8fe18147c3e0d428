/*
 * Translates shell attribute bits into TQvAttributes and asks a folder for one item's bits.
 * kAttributeOfBit pairs each SFGAO flag with a TQvAttribute member, so the enum's order need not
 * match the SFGAO bit positions.
 */
#include "shell/Attributes.h"

#include <utility>

namespace {

constexpr std::pair<SFGAOF, TQvAttribute> kAttributeOfBit[] = {
    {SFGAO_CANCOPY, qvatCanCopy},
    {SFGAO_CANMOVE, qvatCanMove},
    {SFGAO_CANLINK, qvatCanLink},
    {SFGAO_CANRENAME, qvatCanRename},
    {SFGAO_CANDELETE, qvatCanDelete},
    {SFGAO_HASPROPSHEET, qvatHasPropertySheet},
    {SFGAO_DROPTARGET, qvatDropTarget},
    {SFGAO_LINK, qvatLink},
    {SFGAO_SHARE, qvatShare},
    {SFGAO_READONLY, qvatReadOnly},
    {SFGAO_GHOSTED, qvatUnavailable},
    {SFGAO_FILESYSANCESTOR, qvatFileSystemAncestor},
    {SFGAO_FOLDER, qvatFolder},
    {SFGAO_FILESYSTEM, qvatFileSystem},
    {SFGAO_HASSUBFOLDER, qvatHasSubFolder},
    {SFGAO_REMOVABLE, qvatRemovable},
    {SFGAO_COMPRESSED, qvatCompressed},
    {SFGAO_STORAGE, qvatStorage},
    {SFGAO_SYSTEM, qvatSystem},
    {SFGAO_ENCRYPTED, qvatEncrypted},
    {SFGAO_HIDDEN, qvatHidden},
    {SFGAO_ISSLOW, qvatIsSlow},
    {SFGAO_BROWSABLE, qvatBrowsable},
    {SFGAO_NONENUMERATED, qvatNonEnumerated},
    {SFGAO_NEWCONTENT, qvatNewContent},
    {SFGAO_STORAGEANCESTOR, qvatStorageAncestor},
    {SFGAO_STREAM, qvatStream},
};

}  // namespace

std::optional<SFGAOF> QueryAttributes(IShellFolder& folder, PidlView item, SFGAOF requestMask) {
    // GetAttributesOf takes an array of child ids; this one holds a single item.
    LPCITEMIDLIST items[] = {item.Get()};
    // The same variable carries the request mask in and the item's bits out.
    SFGAOF bits = requestMask;
    if (FAILED(folder.GetAttributesOf(1, items, &bits))) return std::nullopt;
    return bits;
}

TQvAttributes AttributesToSet(SFGAOF bits) noexcept {
    TQvAttributes set;
    for (const auto& [bit, member] : kAttributeOfBit) {
        if (bits & bit) set.Include(member);
    }
    return set;
}
