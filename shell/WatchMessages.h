#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

// The messages the folder watcher's worker posts to the watcher's window:
// error (wParam the error code) and change (wParam the FILE_ACTION_ value).
// lParam of both is a NUL-terminated UTF-16 text block that belongs to the
// message: the worker gives it up only once the post succeeded, and the
// window takes it back on receipt, or when it drops messages still queued.
constexpr UINT WatchErrorMessage = WM_USER + 137;
constexpr UINT WatchChangeMessage = WM_USER + 138;

// One text block travelling in lParam.
class TWatchTextBlock {
public:
    explicit TWatchTextBlock(std::wstring_view text);

    // Takes over the block that a received message carries.
    static TWatchTextBlock FromMessage(LPARAM lParam);

    std::wstring_view Text() const { return fText ? std::wstring_view(fText.get()) : std::wstring_view(); }

    // Posts `message` with this block. When the post succeeds the block goes
    // with the message; otherwise it stays here and GetLastError says why.
    bool PostTo(HWND window, UINT message, WPARAM wParam);

private:
    explicit TWatchTextBlock(std::unique_ptr<wchar_t[]> text) : fText(std::move(text)) {}

    std::unique_ptr<wchar_t[]> fText;
};

// Removes the watcher messages still queued for `window` and frees their
// blocks. Call it on the window's thread once nothing posts to it any more.
void DiscardQueuedWatchMessages(HWND window);
