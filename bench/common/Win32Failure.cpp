/*
 * Turns the last Win32 error into std::runtime_error carrying the system's message in UTF-8.
 */
#include "bench/common/Win32Failure.h"

#include <windows.h>

#include <stdexcept>

#include "core/SystemError.h"
#include "core/TextConvert.h"

void RaiseLastWin32Error(const std::string& what) {
    // Read before any other call, since later system calls may overwrite it.
    const DWORD code = GetLastError();
    throw std::runtime_error(what + ": " + Utf16ToUtf8(SystemErrorMessage(code)));
}
