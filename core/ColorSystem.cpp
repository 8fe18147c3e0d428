#include "core/ColorSystem.h"

#ifdef _WIN32

#include <windows.h>
#include <icm.h>

#include <string>

namespace {

struct ColorSystemEntryPoints {
    decltype(&::OpenColorProfileA) OpenColorProfileA = nullptr;
    decltype(&::CloseColorProfile) CloseColorProfile = nullptr;
    decltype(&::CreateMultiProfileTransform) CreateMultiProfileTransform = nullptr;
    decltype(&::DeleteColorTransform) DeleteColorTransform = nullptr;
    decltype(&::TranslateColors) TranslateColors = nullptr;
};

void ReleaseLibrary(HMODULE library) noexcept { FreeLibrary(library); }

// The module stays loaded until the program ends; this object's destruction
// at exit releases it.
class ColorSystemModule {
public:
    bool Load() {
        if (fModule) return true;
        // Only the copy in the system folder: the program's own folder may
        // hold files a user downloaded next to it.
        wchar_t systemFolder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(systemFolder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return false;
        const std::wstring path = std::wstring(systemFolder, length) + L"\\mscms.dll";

        // No "cannot find the file" box from the system if it is missing.
        const UINT previousMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
        HMODULE module = LoadLibraryW(path.c_str());
        SetErrorMode(previousMode);
        if (!module) return false;

        fModule.Reset(module);
        fEntryPoints.OpenColorProfileA = Lookup<decltype(&::OpenColorProfileA)>("OpenColorProfileA");
        fEntryPoints.CloseColorProfile = Lookup<decltype(&::CloseColorProfile)>("CloseColorProfile");
        fEntryPoints.CreateMultiProfileTransform =
            Lookup<decltype(&::CreateMultiProfileTransform)>("CreateMultiProfileTransform");
        fEntryPoints.DeleteColorTransform = Lookup<decltype(&::DeleteColorTransform)>("DeleteColorTransform");
        fEntryPoints.TranslateColors = Lookup<decltype(&::TranslateColors)>("TranslateColors");
        return true;
    }

    const ColorSystemEntryPoints& EntryPoints() const { return fEntryPoints; }

private:
    template <typename Function>
    Function Lookup(const char* name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(fModule.Get(), name)));
    }

    UniqueResource<HMODULE, &ReleaseLibrary> fModule;
    ColorSystemEntryPoints fEntryPoints;
};

ColorSystemModule& Module() {
    static ColorSystemModule module;
    return module;
}

}  // namespace

bool LoadColorSystem() { return Module().Load(); }

void colorsystem_detail::CloseProfileHandle(std::uintptr_t handle) noexcept {
    const auto close = Module().EntryPoints().CloseColorProfile;
    // A failure to close is of no use to anyone: the handle is gone either way.
    if (close) close(reinterpret_cast<HPROFILE>(handle));
}

PlatformProfileHandle OpenPlatformProfileFromMemory(const std::uint8_t* bytes, std::int32_t length) {
    if (!LoadColorSystem()) return {};
    const auto open = Module().EntryPoints().OpenColorProfileA;
    if (!open) return {};
    PROFILE description{};
    description.dwType = PROFILE_MEMBUFFER;
    description.pProfileData = const_cast<std::uint8_t*>(bytes);
    description.cbDataSize = length > 0 ? static_cast<DWORD>(length) : 0;
    HPROFILE profile = open(&description, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
    return PlatformProfileHandle(reinterpret_cast<std::uintptr_t>(profile));
}

#else

// Linux has no platform colour system: holders parse profiles without one.
bool LoadColorSystem() { return false; }

void colorsystem_detail::CloseProfileHandle(std::uintptr_t) noexcept {}

PlatformProfileHandle OpenPlatformProfileFromMemory(const std::uint8_t*, std::int32_t) { return {}; }

#endif
