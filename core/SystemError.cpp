/*
 * Turns a system error code into readable text. On Windows the text comes from FormatMessageW and
 * is trimmed of trailing line breaks, spaces and one full stop. Elsewhere it is strerror's text
 * converted from UTF-8.
 */
#include "core/SystemError.h"

#include "core/TextConvert.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

#ifdef _WIN32

std::wstring SystemErrorMessage(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When FormatMessageW finds no text it returns length 0, and the code itself is named instead,
    // as in "System error 1234".
    std::wstring message = length ? std::wstring(buffer, length) : L"System error " + std::to_wstring(code);
    LocalFree(buffer);
    // System texts end in a line break, which would split the message that is joined after them.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    // Our messages go on after the system's text, and the error box adds
    // the one full stop at the end.
    if (!message.empty() && message.back() == L'.') message.pop_back();
    return message;
}

unsigned long LastSystemError() { return GetLastError(); }

#else

std::wstring SystemErrorMessage(unsigned long code) { return Utf8ToUtf16(std::strerror(static_cast<int>(code))); }

unsigned long LastSystemError() { return static_cast<unsigned long>(errno); }

#endif
