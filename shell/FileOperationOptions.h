#pragma once

// The library's options for shell file operations, and the FOF_* flags they
// give the shell.

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <initializer_list>

// Member i of TQvFileOperationOptions is bit i of its 8-bit form.
enum TQvFileOperationOption : std::uint8_t {
    qvioShowConfirmation,
    qvioShowProgress,
    qvioVerboseErrors,
    qvioSendToRecycleBin,
    qvioRenameOnCollision,
};

// A set of TQvFileOperationOption, stored as 8 bits.
class TQvFileOperationOptions {
public:
    constexpr TQvFileOperationOptions() noexcept = default;
    constexpr TQvFileOperationOptions(std::initializer_list<TQvFileOperationOption> members) noexcept {
        for (const TQvFileOperationOption member : members) Include(member);
    }

    constexpr bool Contains(TQvFileOperationOption member) const noexcept { return (fBits & BitOf(member)) != 0; }
    constexpr void Include(TQvFileOperationOption member) noexcept { fBits |= BitOf(member); }
    constexpr std::uint8_t Bits() const noexcept { return fBits; }

    friend constexpr bool operator==(TQvFileOperationOptions, TQvFileOperationOptions) noexcept = default;

private:
    static constexpr std::uint8_t BitOf(TQvFileOperationOption member) noexcept {
        return static_cast<std::uint8_t>(1u << member);
    }

    std::uint8_t fBits = 0;
};

// The flags of a shell operation (FO_MOVE, FO_COPY, FO_DELETE, FO_RENAME)
// carried out with `options`. Undo is allowed for everything but a deletion,
// where it is what sends the items to the recycle bin; rename on collision
// is never given to a deletion.
FILEOP_FLAGS ShellFileOperationFlags(UINT operation, TQvFileOperationOptions options) noexcept;
