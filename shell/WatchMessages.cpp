/*
 * Carries text blocks through the message queue: PostTo gives a block to a posted message, and
 * FromMessage or DiscardQueuedWatchMessages takes it back so that its destructor frees it.
 */
#include "shell/WatchMessages.h"

#include <algorithm>

// make_unique zero-fills the extra element, which becomes the terminating NUL.
TWatchTextBlock::TWatchTextBlock(std::wstring_view text) : fText(std::make_unique<wchar_t[]>(text.size() + 1)) {
    std::copy(text.begin(), text.end(), fText.get());
}

TWatchTextBlock TWatchTextBlock::FromMessage(LPARAM lParam) {
    return TWatchTextBlock(std::unique_ptr<wchar_t[]>(reinterpret_cast<wchar_t*>(lParam)));
}

bool TWatchTextBlock::PostTo(HWND window, UINT message, WPARAM wParam) {
    if (!PostMessageW(window, message, wParam, reinterpret_cast<LPARAM>(fText.get()))) return false;
    static_cast<void>(fText.release());  // the message owns it now
    return true;
}

void DiscardQueuedWatchMessages(HWND window) {
    MSG message;
    while (PeekMessageW(&message, window, WatchErrorMessage, WatchChangeMessage, PM_REMOVE)) {
        const TWatchTextBlock dropped = TWatchTextBlock::FromMessage(message.lParam);
    }
}
