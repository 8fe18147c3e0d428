#pragma once

#include <windows.h>

#include <functional>

// Dispatches this thread's messages (and so the synchronised calls of other
// threads) until `done`, waking at least every `pollMs` to ask it again.
// False when `patienceMs` passed first.
bool DispatchUntil(const std::function<bool()>& done, DWORD patienceMs, DWORD pollMs);
