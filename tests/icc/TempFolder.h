#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "icc/ProfileBuilder.h"

// A folder of its own for one test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        fPath = std::filesystem::temp_directory_path() / ("chromadex-test-" + std::to_string(random()));
        std::filesystem::create_directories(fPath);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes `bytes` to a file of the folder and returns its path as UTF-16.
    std::wstring Write(const std::string& name, const Bytes& bytes) const { return WriteAt(fPath / name, bytes); }

    std::wstring Path() const { return Wide(fPath); }
    std::wstring PathOf(const std::string& name) const { return Wide(fPath / name); }

    // As Write, for a name given as UTF-16 (one outside the ANSI code page).
    std::wstring WriteWide(const std::u16string& name, const Bytes& bytes) const {
        return WriteAt(fPath / std::filesystem::path(name), bytes);
    }

private:
    static std::wstring WriteAt(const std::filesystem::path& path, const Bytes& bytes) {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Wide(path);
    }

    static std::wstring Wide(const std::filesystem::path& path) {
        std::wstring wide;
        for (const char16_t unit : path.u16string()) wide += static_cast<wchar_t>(unit);
        return wide;
    }

    std::filesystem::path fPath;
};
