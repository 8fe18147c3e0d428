#pragma once

#include <windows.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "core/WinHandles.h"

// True under Wine, where the tests of change notifications say what differs.
inline bool WineIsRunningUs() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Dispatches this thread's messages for `milliseconds`, however many keep
// coming.
inline void PumpFor(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
}

// A folder of its own in the temporary folder (inside the Wine prefix under
// Wine), removed with everything in it afterwards.
class WatchedFolder {
public:
    WatchedFolder() {
        std::random_device random;
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("chromadex-watch-" + std::to_string(random()));
        std::filesystem::create_directories(made);
        // The temporary folder may be given in its short form.
        wchar_t longPath[MAX_PATH] = {};
        fPath = GetLongPathNameW(made.c_str(), longPath, MAX_PATH) ? std::wstring(longPath) : made.wstring();
    }
    ~WatchedFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    WatchedFolder(const WatchedFolder&) = delete;
    WatchedFolder& operator=(const WatchedFolder&) = delete;

    const std::wstring& Path() const { return fPath; }
    std::wstring PathOf(std::wstring_view name) const { return fPath + L'\\' + std::wstring(name); }

    // Creates (or replaces) a file with some text; true when it worked.
    bool Write(std::wstring_view name, std::string_view text = "chromadex") const {
        const UniqueFileHandle file(CreateFileW(PathOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        return file && WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    bool Remove(std::wstring_view name) const { return DeleteFileW(PathOf(name).c_str()); }
    bool Rename(std::wstring_view from, std::wstring_view to) const {
        return MoveFileW(PathOf(from).c_str(), PathOf(to).c_str());
    }
    bool MakeFolder(std::wstring_view name) const { return CreateDirectoryW(PathOf(name).c_str(), nullptr); }

private:
    std::wstring fPath;
};
