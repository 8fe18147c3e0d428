#pragma once

#include <string>

// Raises std::runtime_error "<what>: <the system's text for GetLastError()>".
[[noreturn]] void RaiseLastWin32Error(const std::string& what);
