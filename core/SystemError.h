#pragma once

#include <string>

// The system's own text for an error code (GetLastError on Windows, errno
// elsewhere), without a trailing line break or full stop.
std::wstring SystemErrorMessage(unsigned long code);

// The error code of the last failed system call.
unsigned long LastSystemError();
