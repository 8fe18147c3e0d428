#include "shell/FolderWatch.h"

#include <exception>
#include <string_view>

#include "core/QvException.h"
#include "core/TextConvert.h"
#include "shell/EventHandle.h"
#include "shell/SameText.h"
#include "shell/WatchMessages.h"

namespace {

// Removes blanks and control characters from both ends.
std::wstring Trimmed(std::wstring_view text) {
    const auto isBlank = [](wchar_t character) { return character <= L' '; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::wstring(text);
}

bool IsExistingFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The temporary files that editors and installers make and drop again
// ("~foo.tmp", "a~1.TMP") are not worth reporting.
bool IsTemporaryName(std::wstring_view name) {
    const std::size_t dot = name.find_last_of(L".\\/");
    if (dot == std::wstring_view::npos || name[dot] != L'.') return false;
    return SameTextIgnoringCase(name.substr(dot), L".tmp") && name.find(L'~') != std::wstring_view::npos;
}

std::wstring WithTrailingDelimiter(const std::wstring& path) {
    return !path.empty() && path.back() == L'\\' ? path : path + L'\\';
}

std::wstring MessageOf(const std::exception& error) {
    if (const auto* qvError = dynamic_cast<const EQvException*>(&error)) return qvError->Message();
    return Utf8ToUtf16(error.what());
}

}  // namespace

TQvFolderWatch::TQvFolderWatch(TComponent* AOwner)
    : TComponent(AOwner),
      fWndHandle([this](UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }) {}

TQvFolderWatch::~TQvFolderWatch() {
    // Stopped without OnChange: the handler's owner may be going too.
    EndWorker();
}

void TQvFolderWatch::Start(const std::wstring& WatchPath) {
    // A worker left on the old folder would report its changes under the
    // new Path, naming files that are not there. It moves to the new folder
    // instead, and the move is one change, as a start is; a move to a folder
    // that cannot be watched is a stop.
    bool stopped = false;
    bool started = false;
    if (!WatchPath.empty()) {
        std::wstring path = Trimmed(WatchPath);
        if (Running() && !SameTextIgnoringCase(path, fPath)) {
            EndWorker();
            stopped = true;
        }
        fPath = std::move(path);
    }
    if (fPath.empty()) throw EQvException(L"No Path!");
    // A missing folder is not an error: the watcher starts once it is given
    // one that exists.
    if (!Running() && IsExistingFolder(fPath)) {
        try {
            fAbortEvent = CreateEventOrThrow(false);
            fWatchThread =
                std::make_unique<TQvFolderWatchThread>(fPath, fWndHandle.Handle(), fBufferSize, fAbortEvent.Get(),
                                                       NotifyFilterOf(fWatchOptions), fWatchSubTree);
            fWatchThread->Start();
            // Whoever starts a watcher expects the changes made from here on.
            fWatchThread->WaitUntilWatching();
            stopped = false;
            started = true;
        } catch (const std::exception& error) {
            EndWorker();
            // Reported through OnError only, and not raised further: the
            // watcher is an optional helper of its control.
            if (fOnError) fOnError(*this, 0, MessageOf(error));
        }
    }
    if (started || stopped) DoChange();
}

void TQvFolderWatch::Stop() {
    if (!Running()) return;
    EndWorker();
    DoChange();
}

void TQvFolderWatch::EndWorker() {
    // The worker never blocks without also waiting on the abort event, so
    // its destructor's wait is short; it is never killed, which could leave
    // a lock of the process (the heap's) held for good.
    fWatchThread.reset();
    fAbortEvent.Reset();
    // What the worker posted and nobody received yet is dropped, blocks
    // freed: a control that stops its watcher and reads the folder again
    // must not get older changes afterwards.
    DiscardQueuedWatchMessages(fWndHandle.Handle());
}

void TQvFolderWatch::Restart() {
    if (!Running()) return;
    Stop();
    if (!fPath.empty()) Start(L"");
}

void TQvFolderWatch::SetAutoStart(bool value) {
    if (value == fAutoStart) return;
    fAutoStart = value;
    if (fAutoStart && !fPath.empty()) Start(L"");
}

void TQvFolderWatch::SetWatchSubTree(bool value) {
    if (value == fWatchSubTree) return;
    fWatchSubTree = value;
    Restart();
    DoChange();
}

void TQvFolderWatch::SetWatchOptions(TWatchOptions value) {
    if (value == fWatchOptions) return;
    fWatchOptions = value;
    Restart();
    DoChange();
}

void TQvFolderWatch::SetWatchActions(TWatchActions value) {
    if (value == fWatchActions) return;
    fWatchActions = value;
    Restart();
    DoChange();
}

void TQvFolderWatch::SetPath(const std::wstring& value) {
    std::wstring path = Trimmed(value);
    if (SameTextIgnoringCase(path, fPath)) return;
    fPath = std::move(path);
    if (Running()) {
        Restart();
    } else if (fAutoStart && !fPath.empty()) {
        Start(L"");
    }
    DoChange();
}

void TQvFolderWatch::DoChange() {
    if (fOnChange) fOnChange(*this);
}

void TQvFolderWatch::DoNotify(DWORD action, const std::wstring& name) {
    if (IsTemporaryName(name)) return;
    // Only the five actions ReadDirectoryChangesW defines have a TWatchAction.
    if (action < FILE_ACTION_ADDED || action > FILE_ACTION_RENAMED_NEW_NAME) return;
    const auto watchAction = static_cast<TWatchAction>(action - 1);
    if (fOnNotify && fWatchActions.Contains(watchAction))
        fOnNotify(*this, watchAction, WithTrailingDelimiter(fPath) + name);
}

// The worker's messages; see shell/WatchMessages.h. The block is taken over
// first, so that it is freed even when a handler raises.
std::optional<LRESULT> TQvFolderWatch::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WatchErrorMessage) {
        const TWatchTextBlock block = TWatchTextBlock::FromMessage(lParam);
        if (fOnError) fOnError(*this, static_cast<std::int32_t>(wParam), std::wstring(block.Text()));
        return 0;
    }
    if (message == WatchChangeMessage) {
        const TWatchTextBlock block = TWatchTextBlock::FromMessage(lParam);
        DoNotify(static_cast<DWORD>(wParam), std::wstring(block.Text()));
        return 0;
    }
    return std::nullopt;
}
