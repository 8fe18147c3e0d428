#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/WinHandles.h"
#include "shell/FolderWatchThread.h"
#include "shell/WatchTypes.h"
#include "ui/Component.h"
#include "ui/HiddenWindow.h"

class TQvFolderWatch;

// One reported change: FileName is the watched folder's path, a backslash
// and the name the system reported (relative to the watched folder).
using TFileChangeNotifyEvent =
    std::function<void(TQvFolderWatch& Sender, TWatchAction Action, const std::wstring& FileName)>;
using TOnError = std::function<void(TQvFolderWatch& Sender, std::int32_t ErrorCode, const std::wstring& ErrorMessage)>;

// Watches one folder on a worker thread and reports each added, removed,
// modified or renamed entry. Every event runs on the user-interface thread
// (the thread that made the watcher), in the order the system reported the
// changes. Once Stop returns, nothing more of the stopped worker arrives.
class TQvFolderWatch : public TComponent {
public:
    using TNotifyEvent = std::function<void(TQvFolderWatch& Sender)>;

    explicit TQvFolderWatch(TComponent* AOwner);
    ~TQvFolderWatch() override;

    // Watches `WatchPath` (trimmed), or `Path` when WatchPath is empty.
    // Raises EQvException "No Path!" when there is no path; does nothing
    // when the path is not an existing folder. A failure to start reaches
    // OnError with code 0. A running watcher given another folder moves
    // there (one OnChange).
    void Start(const std::wstring& WatchPath);
    void Stop();
    bool Running() const { return fWatchThread != nullptr; }

    bool AutoStart() const { return fAutoStart; }
    void SetAutoStart(bool value);
    bool WatchSubTree() const { return fWatchSubTree; }
    void SetWatchSubTree(bool value);
    TWatchOptions WatchOptions() const { return fWatchOptions; }
    void SetWatchOptions(TWatchOptions value);
    TWatchActions WatchActions() const { return fWatchActions; }
    void SetWatchActions(TWatchActions value);
    // In records of 532 bytes; takes effect at the next start.
    std::int32_t BufferSize() const { return fBufferSize; }
    void SetBufferSize(std::int32_t value) { fBufferSize = value; }
    const std::wstring& Path() const { return fPath; }
    // Stored trimmed; a path that differs only in letter case or in
    // surrounding blanks changes nothing.
    void SetPath(const std::wstring& value);

    const TFileChangeNotifyEvent& OnNotify() const { return fOnNotify; }
    void SetOnNotify(TFileChangeNotifyEvent handler) { fOnNotify = std::move(handler); }
    // The watcher was started, stopped or reconfigured.
    const TNotifyEvent& OnChange() const { return fOnChange; }
    void SetOnChange(TNotifyEvent handler) { fOnChange = std::move(handler); }
    const TOnError& OnError() const { return fOnError; }
    void SetOnError(TOnError handler) { fOnError = std::move(handler); }

protected:
    virtual void DoChange();
    // `action` is the FILE_ACTION_ value (1 to 5), `name` relative to Path.
    virtual void DoNotify(DWORD action, const std::wstring& name);

private:
    std::optional<LRESULT> WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Stops a running worker and starts a new one with the current settings.
    void Restart();
    void EndWorker();

    bool fAutoStart = false;
    bool fWatchSubTree = false;
    TWatchOptions fWatchOptions = TWatchOptions::All();
    TWatchActions fWatchActions = TWatchActions::All();
    std::int32_t fBufferSize = 32;
    std::wstring fPath;
    TFileChangeNotifyEvent fOnNotify;
    TNotifyEvent fOnChange;
    TOnError fOnError;
    THiddenWindow fWndHandle;
    UniqueHandle fAbortEvent;
    std::unique_ptr<TQvFolderWatchThread> fWatchThread;
};
