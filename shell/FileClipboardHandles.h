#pragma once

// Owners for the clipboard and the global memory blocks put on it.

#include <windows.h>

#include "core/UniqueResource.h"

namespace fileclipboard_detail {
inline void FreeGlobal(HGLOBAL block) noexcept { GlobalFree(block); }
}  // namespace fileclipboard_detail

// A global memory block that we own until SetClipboardData takes it.
using UniqueGlobal = UniqueResource<HGLOBAL, &fileclipboard_detail::FreeGlobal>;

// A global memory block locked for one scope.
class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL block) noexcept : fBlock(block), fData(GlobalLock(block)) {}
    ~GlobalLockGuard() {
        if (fData) GlobalUnlock(fBlock);
    }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;

    // Null when the block could not be locked.
    void* Data() const noexcept { return fData; }

private:
    HGLOBAL fBlock;
    void* fData;
};

// Where the blocks of a file list go: the open clipboard.
class ClipboardWriter {
public:
    // Hands `block` to the clipboard in `format`; it stays ours (and is
    // freed by its owner) when the clipboard refuses it.
    virtual bool Put(UINT format, UniqueGlobal& block) noexcept = 0;
    virtual void Empty() noexcept = 0;

protected:
    ~ClipboardWriter() = default;
};

// The clipboard, opened for one scope and closed on every path.
class ClipboardSession final : public ClipboardWriter {
public:
    explicit ClipboardSession(HWND owner) noexcept : fOpen(OpenClipboard(owner) != FALSE) {}
    ~ClipboardSession() {
        if (fOpen) CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;

    bool IsOpen() const noexcept { return fOpen; }

    bool Put(UINT format, UniqueGlobal& block) noexcept override {
        if (!SetClipboardData(format, block.Get())) return false;
        static_cast<void>(block.Detach());
        return true;
    }
    void Empty() noexcept override { EmptyClipboard(); }

private:
    bool fOpen;
};
