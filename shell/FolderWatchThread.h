#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/WinHandles.h"
#include "ui/Thread.h"

// The folder watcher's worker: reads the changes of one folder with
// ReadDirectoryChangesW and posts each reported change, and each failure, to
// the watcher's window (see shell/WatchMessages.h). It only reads its own
// fields, which are set before it starts, and it never waits on anything
// without also waiting on the abort event, so signalling that event ends it
// promptly. Its destructor signals the event and waits for the end.
class TQvFolderWatchThread : public TThread {
public:
    // Opens the folder; raises EQvException when it cannot. BufferSize is
    // counted in records of 532 bytes. AbortEvent stays the caller's and
    // must outlive the thread.
    TQvFolderWatchThread(const std::wstring& Path, HWND WndHandle, std::int32_t BufferSize, HANDLE AbortEvent,
                         DWORD TypeFilter, bool aWatchSubTree);
    ~TQvFolderWatchThread() override;

    // Waits until the started worker has asked the system for changes: only
    // changes made after that are reported.
    void WaitUntilWatching() const;

protected:
    void Execute() override;

private:
    struct ReadFailure {
        DWORD code;
        std::wstring text;
    };

    // One read of changes, from arming ReadDirectoryChangesW to posting what
    // it returned. Gives the failure, if the read failed.
    std::optional<ReadFailure> ReadChanges(OVERLAPPED& overlapped);
    void PostChanges(DWORD bytes);
    // Waits before the next read after `failedReads` failures in a row;
    // false when the abort event came first.
    bool BackOff(unsigned failedReads);
    void PostError(DWORD code, std::wstring_view text);
    // Posts one message; false when the thread is to end or the window is gone.
    bool Post(UINT message, WPARAM wParam, std::wstring_view text);

    bool fWatchSubTree;
    HANDLE fAbortEvent;
    UniqueHandle fChangeEvent;
    // Set once the first read has been asked for.
    UniqueHandle fWatchingEvent;
    DWORD fBufferSize = 0;
    HWND fWndHandle;
    UniqueFileHandle fDirHandle;
    std::wstring fPath;
    // DWORDs, because ReadDirectoryChangesW wants its buffer DWORD-aligned.
    std::unique_ptr<DWORD[]> fIOResult;
    DWORD fFilter;
};
