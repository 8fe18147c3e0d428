#include "shell/FolderWatchThread.h"

#include <algorithm>
#include <cstddef>
#include <exception>

#include "core/QvException.h"
#include "core/SystemError.h"
#include "core/TextConvert.h"
#include "shell/EventHandle.h"
#include "shell/WatchMessages.h"

namespace {

// A FILE_NOTIFY_INFORMATION record with a name of MAX_PATH characters.
constexpr std::int32_t NotifyRecordSize = 532;
constexpr std::int32_t MostRecords = 0x7FFFFFFF / NotifyRecordSize;

// After a failed read the worker waits before the next one, longer with
// every failure in a row, so that a failure that persists (the watched
// folder was deleted, the filter is empty) does not keep a core busy.
constexpr DWORD FirstRetryDelayMs = 100;
constexpr DWORD LongestRetryDelayMs = 3200;

// How long the worker waits for room when the window's queue is full.
constexpr DWORD FullQueueRetryDelayMs = 10;

// "Error trying to create file handle for "%s". Error code: %d"
std::wstring OpenFailureText(const std::wstring& path, DWORD error) {
    return L"Error trying to create file handle for \"" + path + L"\". Error code: " +
           std::to_wstring(static_cast<int>(error));
}

}  // namespace

TQvFolderWatchThread::TQvFolderWatchThread(const std::wstring& Path, HWND WndHandle, std::int32_t BufferSize,
                                           HANDLE AbortEvent, DWORD TypeFilter, bool aWatchSubTree)
    : fWatchSubTree(aWatchSubTree), fAbortEvent(AbortEvent), fWndHandle(WndHandle), fPath(Path), fFilter(TypeFilter) {
    fDirHandle.Reset(CreateFileW(fPath.c_str(), FILE_LIST_DIRECTORY,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    if (!fDirHandle) throw EQvException(OpenFailureText(fPath, GetLastError()));
    fChangeEvent = CreateEventOrThrow(false);
    fWatchingEvent = CreateEventOrThrow(true);
    // A size below one record could hold no change at all.
    const std::int32_t records = std::clamp(BufferSize, std::int32_t{1}, MostRecords);
    fBufferSize = static_cast<DWORD>(records * NotifyRecordSize);
    fIOResult = std::make_unique<DWORD[]>(fBufferSize / sizeof(DWORD));
}

TQvFolderWatchThread::~TQvFolderWatchThread() {
    Terminate();
    SetEvent(fAbortEvent);
    TerminateAndWait();
}

void TQvFolderWatchThread::WaitUntilWatching() const {
    // The thread's end counts too: a worker that ended will never watch.
    const HANDLE handles[] = {fWatchingEvent.Get(), Handle()};
    WaitForMultipleObjects(2, handles, FALSE, INFINITE);
}

void TQvFolderWatchThread::Execute() {
    OVERLAPPED overlapped{};
    overlapped.hEvent = fChangeEvent.Get();
    unsigned failedReads = 0;
    while (!Terminated()) {
        std::optional<ReadFailure> failure;
        try {
            failure = ReadChanges(overlapped);
        } catch (const std::exception& error) {
            failure = ReadFailure{0, Utf8ToUtf16(error.what())};
        }
        if (!failure) {
            failedReads = 0;
            continue;
        }
        // A failure that repeats is reported once, when the run of failures
        // begins.
        if (++failedReads == 1) PostError(failure->code, failure->text);
        if (!BackOff(failedReads)) break;
    }
}

std::optional<TQvFolderWatchThread::ReadFailure> TQvFolderWatchThread::ReadChanges(OVERLAPPED& overlapped) {
    DWORD bytes = 0;
    if (!ReadDirectoryChangesW(fDirHandle.Get(), fIOResult.get(), fBufferSize, fWatchSubTree, fFilter, &bytes,
                               &overlapped, nullptr)) {
        const DWORD error = GetLastError();
        SetEvent(fWatchingEvent.Get());
        return ReadFailure{error, SystemErrorMessage(error)};
    }
    SetEvent(fWatchingEvent.Get());
    const HANDLE handles[] = {fChangeEvent.Get(), fAbortEvent};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) {
        Terminate();
        // The read still refers to the buffer and to `overlapped`: it must be
        // over before either goes away.
        CancelIo(fDirHandle.Get());
        GetOverlappedResult(fDirHandle.Get(), &overlapped, &bytes, TRUE);
        return std::nullopt;
    }
    if (!GetOverlappedResult(fDirHandle.Get(), &overlapped, &bytes, FALSE)) {
        const DWORD error = GetLastError();
        // Wine reports an overflowing buffer as this failure, Windows as a
        // success with no bytes; either way the changes are lost, and said so.
        if (error == ERROR_NOTIFY_ENUM_DIR) {
            PostError(error, SystemErrorMessage(error));
            return std::nullopt;
        }
        return ReadFailure{error, SystemErrorMessage(error)};
    }
    if (bytes == 0) {
        PostError(ERROR_NOTIFY_ENUM_DIR, SystemErrorMessage(ERROR_NOTIFY_ENUM_DIR));
        return std::nullopt;
    }
    PostChanges(std::min(bytes, fBufferSize));
    return std::nullopt;
}

void TQvFolderWatchThread::PostChanges(DWORD bytes) {
    const auto* buffer = reinterpret_cast<const BYTE*>(fIOResult.get());
    constexpr DWORD HeaderSize = offsetof(FILE_NOTIFY_INFORMATION, FileName);
    // Every offset and length is checked against what the system returned.
    for (DWORD offset = 0; offset + HeaderSize <= bytes;) {
        const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + offset);
        const DWORD nameBytes = std::min(record->FileNameLength, bytes - offset - HeaderSize);
        const std::wstring_view name(record->FileName, nameBytes / sizeof(wchar_t));
        if (!Post(WatchChangeMessage, record->Action, name)) return;
        if (record->NextEntryOffset == 0) return;
        offset += record->NextEntryOffset;
    }
}

bool TQvFolderWatchThread::BackOff(unsigned failedReads) {
    const unsigned doublings = std::min(failedReads - 1, 5u);
    const DWORD delay = std::min(FirstRetryDelayMs << doublings, LongestRetryDelayMs);
    if (WaitForSingleObject(fAbortEvent, delay) == WAIT_TIMEOUT) return true;
    Terminate();
    return false;
}

void TQvFolderWatchThread::PostError(DWORD code, std::wstring_view text) {
    Post(WatchErrorMessage, code != 0 ? code : GetLastError(), text);
}

bool TQvFolderWatchThread::Post(UINT message, WPARAM wParam, std::wstring_view text) {
    TWatchTextBlock block(text);
    while (!block.PostTo(fWndHandle, message, wParam)) {
        // Windows holds at most 10,000 posted messages per thread; the queue
        // empties as the user-interface thread catches up, meanwhile the
        // system keeps collecting changes (and reports an overflow if its
        // buffer fills). Any other failure means the window is gone.
        if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA) return false;
        if (WaitForSingleObject(fAbortEvent, FullQueueRetryDelayMs) != WAIT_TIMEOUT) {
            Terminate();
            return false;
        }
    }
    return true;
}
