#pragma once

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "core/ComPtr.h"
#include "core/WinHandles.h"

// True under Wine, whose shell differs from Windows in places the tests name.
inline bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// A folder of its own in the temporary folder (inside the Wine prefix under
// Wine), removed with everything in it afterwards.
class ShellTempFolder {
public:
    ShellTempFolder() {
        std::random_device random;
        fPath = std::filesystem::temp_directory_path() / ("chromadex-shell-" + std::to_string(random()));
        std::filesystem::create_directories(fPath);
        // GetLongPathNameW: the temporary folder may be given in its short form.
        wchar_t longPath[MAX_PATH] = {};
        if (GetLongPathNameW(fPath.c_str(), longPath, MAX_PATH)) fPath = longPath;
    }
    ~ShellTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    ShellTempFolder(const ShellTempFolder&) = delete;
    ShellTempFolder& operator=(const ShellTempFolder&) = delete;

    std::wstring Path() const { return fPath.wstring(); }
    std::wstring PathOf(std::wstring_view name) const { return (fPath / name).wstring(); }

    // Makes a sub-folder and gives its path.
    std::wstring MakeFolder(std::wstring_view name, DWORD attributes = 0) const {
        const std::wstring path = PathOf(name);
        EXPECT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << "cannot make a folder";
        if (attributes) SetFileAttributesW(path.c_str(), attributes);
        return path;
    }

    // Writes a file and gives its path.
    std::wstring MakeFile(std::wstring_view name, std::string_view bytes = {}, DWORD attributes = 0) const {
        const std::wstring path = PathOf(name);
        {
            const UniqueFileHandle file(
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            EXPECT_TRUE(file) << "cannot make a file";
            DWORD written = 0;
            if (file) WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        }
        if (attributes) SetFileAttributesW(path.c_str(), attributes);
        return path;
    }

private:
    std::filesystem::path fPath;
};

// Names outside any ANSI code page, which must pass through the shell layer
// unchanged.
inline const std::wstring kUnicodeNames[] = {
    L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac",  // Greek
    L"\u6f22\u5b57\u30d5\u30a9\u30eb\u30c0",              // CJK
    L"emoji \U0001F600 folder",                           // outside the BMP
};

// Tests that use shell objects: COM is initialised for each test.
class ComTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fCom.Succeeded()) << "COM initialisation failed"; }

private:
    ComInitializer fCom = ComInitializer::Apartment();
};

// Saves a shell link to `target` at `linkPath`.
inline void MakeShortcut(const std::wstring& linkPath, const std::wstring& target) {
    ComPtr<IShellLinkW> link;
    ASSERT_HRESULT_SUCCEEDED(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(link.Put())));
    ASSERT_HRESULT_SUCCEEDED(link->SetPath(target.c_str()));
    ASSERT_HRESULT_SUCCEEDED(link.Query<IPersistFile>()->Save(linkPath.c_str(), TRUE));
}
