/*
 * Opens a file read-only and reads and seeks it through the Windows file API or, in the other
 * build, POSIX descriptors. Both builds raise every failure as EQvException through the two
 * helpers below, which name the file by its full path and append the system's text for the error
 * code; Write always raises.
 */
#include "core/FileStream.h"

#include "core/QvException.h"
#include "core/SystemError.h"
#include "core/TextConvert.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#endif

namespace {

[[noreturn]] void RaiseOpenError(const std::wstring& fileName, unsigned long code) {
    throw EQvException(L"Cannot open file \"" + FullPathName(fileName) + L"\". " + SystemErrorMessage(code));
}

[[noreturn]] void RaiseDeviceError(const wchar_t* what, const std::wstring& fileName, unsigned long code) {
    throw EQvException(std::wstring(what) + L" \"" + FullPathName(fileName) + L"\". " + SystemErrorMessage(code));
}

}  // namespace

#ifdef _WIN32

std::wstring FullPathName(const std::wstring& path) {
    // Asked with no buffer, the call returns the length needed including the terminating null,
    // e.g. 11 for a 10-character full path.
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    // The second call returns the length without the terminator; a value not below the buffer size
    // means the result no longer fits, so the path is given back unchanged. Resizing to it drops
    // the terminator.
    if (written == 0 || written >= length) return path;
    full.resize(written);
    return full;
}

TFileStream::TFileStream(const std::wstring& fileName) : fFileName(fileName) {
    // Sharing read access only refuses writers while the file is open; sequential scan is a
    // read-ahead hint.
    const HANDLE file = CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) RaiseOpenError(fileName, GetLastError());
    fHandle.Reset(file);
}

TFileStream::~TFileStream() = default;

std::int32_t TFileStream::Read(void* buffer, std::int32_t count) {
    if (count <= 0) return 0;
    DWORD read = 0;
    // At end of file ReadFile succeeds with zero bytes, which becomes the 0 that ends ReadFully's
    // loop.
    if (!ReadFile(fHandle.Get(), buffer, static_cast<DWORD>(count), &read, nullptr)) {
        RaiseDeviceError(L"Cannot read file", fFileName, GetLastError());
    }
    return static_cast<std::int32_t>(read);
}

void TFileStream::Write(const void*, std::int32_t) {
    RaiseDeviceError(L"Cannot write file", fFileName, ERROR_ACCESS_DENIED);
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    const DWORD method = origin == TSeekOrigin::Beginning ? FILE_BEGIN
                         : origin == TSeekOrigin::Current ? FILE_CURRENT
                                                          : FILE_END;
    if (!SetFilePointerEx(fHandle.Get(), distance, &position, method)) {
        RaiseDeviceError(L"Cannot seek in file", fFileName, GetLastError());
    }
    return position.QuadPart;
}

#else

std::wstring FullPathName(const std::wstring& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(Utf16ToUtf8(path), error);
    // lexically_normal removes "." and ".." segments without touching the file system; on error
    // the path is shown as given.
    return error ? path : Utf8ToUtf16(absolute.lexically_normal().string());
}

TFileStream::TFileStream(const std::wstring& fileName) : fFileName(fileName) {
    // O_CLOEXEC keeps the descriptor from being inherited across exec; a failed open gives -1, the
    // holder's invalid value.
    fDescriptor.Reset(::open(Utf16ToUtf8(fileName).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fDescriptor) RaiseOpenError(fileName, static_cast<unsigned long>(errno));
}

void TFileStream::CloseFile(int descriptor) noexcept { ::close(descriptor); }

TFileStream::~TFileStream() = default;

std::int32_t TFileStream::Read(void* buffer, std::int32_t count) {
    if (count <= 0) return 0;
    ssize_t read;
    // A read interrupted by a signal is retried rather than reported.
    do {
        read = ::read(fDescriptor.Get(), buffer, static_cast<std::size_t>(count));
    } while (read < 0 && errno == EINTR);
    if (read < 0) RaiseDeviceError(L"Cannot read file", fFileName, static_cast<unsigned long>(errno));
    return static_cast<std::int32_t>(read);
}

void TFileStream::Write(const void*, std::int32_t) {
    RaiseDeviceError(L"Cannot write file", fFileName, EBADF);
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const int whence = origin == TSeekOrigin::Beginning ? SEEK_SET : origin == TSeekOrigin::Current ? SEEK_CUR : SEEK_END;
    // lseek returns the new offset from the start of the file, or -1 with errno set.
    const off_t position = ::lseek(fDescriptor.Get(), static_cast<off_t>(offset), whence);
    if (position < 0) RaiseDeviceError(L"Cannot seek in file", fFileName, static_cast<unsigned long>(errno));
    return position;
}

#endif
