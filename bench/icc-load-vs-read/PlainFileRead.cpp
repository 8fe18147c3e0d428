/*
 * Reads a whole file with one allocation of its size and one ReadFile call, raising on any failed
 * step and on a read shorter than the size.
 */
#include "PlainFileRead.h"

#include <windows.h>

#include <stdexcept>

#include "bench/common/Win32Failure.h"
#include "core/WinHandles.h"

FileBytes ReadWholeFile(const std::wstring& path) {
    const HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (opened == INVALID_HANDLE_VALUE) RaiseLastWin32Error("cannot open the file");
    // Owned from here, so the handle is closed on every throw below.
    const UniqueFileHandle file(opened);

    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size)) RaiseLastWin32Error("cannot get the file's size");
    // ReadFile takes a DWORD count, so the cast below needs the size to fit.
    if (size.QuadPart > MAXDWORD) throw std::runtime_error("the file is too large to read at once");

    FileBytes result;
    result.length = static_cast<std::size_t>(size.QuadPart);
    result.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(result.length);
    DWORD read = 0;
    if (!ReadFile(file.Get(), result.bytes.get(), static_cast<DWORD>(result.length), &read, nullptr)) {
        RaiseLastWin32Error("cannot read the file");
    }
    if (read != result.length) throw std::runtime_error("the file ended early");
    return result;
}
