/*
 * Maps the kernel's major and minor version numbers to the library's version values and reads the
 * running system's numbers once from ntdll.
 */
#include "core/OsVersion.h"

#include <windows.h>

namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

WindowsVersion ReadWindowsVersion() noexcept {
    // Looked up at run time: RtlGetVersion is exported by ntdll but declared
    // only in the driver kit's headers.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return WindowsVersion::Unrecognised;
    const auto rtlGetVersion =
        reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (!rtlGetVersion) return WindowsVersion::Unrecognised;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    // RtlGetVersion returns a status, 0 on success, and fills the structure only when its size
    // field is set.
    if (rtlGetVersion(&info) != 0) return WindowsVersion::Unrecognised;
    return WindowsVersionFromNumbers(info.dwMajorVersion, info.dwMinorVersion);
}

}  // namespace

WindowsVersion WindowsVersionFromNumbers(unsigned long major, unsigned long minor) noexcept {
    if (major < 6) return WindowsVersion::BeforeVista;
    if (major == 6) {
        if (minor == 0) return WindowsVersion::Vista;
        if (minor == 1) return WindowsVersion::Seven;
        // 6.2 and 6.3 give Eight; 6.4 and above are unrecognised, as are majors 7 to 9.
        if (minor <= 3) return WindowsVersion::Eight;
        return WindowsVersion::Unrecognised;
    }
    if (major == 10) return WindowsVersion::Ten;
    return WindowsVersion::Unrecognised;
}

WindowsVersion RunningWindowsVersion() noexcept {
    // A function-local static is initialised once, even when several threads call first.
    static const WindowsVersion version = ReadWindowsVersion();
    return version;
}
