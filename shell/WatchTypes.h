#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>

// What the folder watcher is asked to watch for, and which of the actions
// the system reports it passes on.

// Each option adds one FILE_NOTIFY_CHANGE_ bit to the watcher's filter.
enum class TWatchOption {
    woFileName,
    woFolderName,
    woAttributes,
    woSize,
    woLastWrite,
    woLastAccess,
    woCreation,
    woSecurity,
};

// Action n stands for the FILE_ACTION_ value n + 1 that ReadDirectoryChangesW
// reports.
enum class TWatchAction {
    waAdded,
    waRemoved,
    waModified,
    waRenamedOld,
    waRenamedNew,
};

// A set of the members of a small enumeration, one bit per ordinal.
template <typename Enum, int Count>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<Enum> members) {
        for (const Enum member : members) fBits |= Bit(member);
    }

    static constexpr TEnumSet All() {
        TEnumSet all;
        all.fBits = (std::uint32_t{1} << Count) - 1;
        return all;
    }

    constexpr bool Contains(Enum member) const { return (fBits & Bit(member)) != 0; }
    constexpr bool operator==(const TEnumSet&) const = default;

private:
    static constexpr std::uint32_t Bit(Enum member) { return std::uint32_t{1} << static_cast<int>(member); }

    std::uint32_t fBits = 0;
};

using TWatchOptions = TEnumSet<TWatchOption, 8>;
using TWatchActions = TEnumSet<TWatchAction, 5>;

// The FILE_NOTIFY_CHANGE_ bits that `options` stand for.
DWORD NotifyFilterOf(TWatchOptions options);
