// Links the program's manifest and version record into this test, so that
// the system treats this process as it will treat the program: the checks
// read what the system made of the declarations, not only their text.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string OwnManifest() {
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (!found) return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes ? std::string(bytes, SizeofResource(nullptr, found)) : std::string();
}

std::wstring OwnPath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// A setting of the process's activation context, as the system parsed it.
// No flags and no handle name the process's default context, the one the
// embedded manifest makes; Wine finds no active context on the main thread.
std::optional<std::wstring> ActivationSetting(const wchar_t* nameSpace, const wchar_t* name) {
    wchar_t value[256] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, nullptr, nameSpace, name, value, std::size(value), &written)) return std::nullopt;
    return std::wstring(value);
}

TEST(Resources, TheManifestIsEmbeddedAsTheProcessManifest) {
    const std::string manifest = OwnManifest();
    ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST resource with id 1";
    for (const char* expected : {
             R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
             R"(processorArchitecture="x86" publicKeyToken="6595b64144ccf1df")",
             R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
             ">true/pm</dpiAware>",
             ">PerMonitorV2, PerMonitor</dpiAwareness>",
         }) {
        EXPECT_NE(manifest.find(expected), std::string::npos) << expected;
    }
}

TEST(Resources, TheSystemReadsTheDpiSettings) {
    EXPECT_EQ(ActivationSetting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(ActivationSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
}

TEST(Resources, TheSystemReadsTheExecutionLevel) {
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
    SIZE_T written = 0;
    ASSERT_TRUE(
        QueryActCtxW(0, nullptr, nullptr, RunlevelInformationInActivationContext, &level, sizeof level, &written));
    EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(level.UiAccess, 0u);
}

// Windows 10 1903 and later, and Wine, give each element the highest tested
// version too (32 bytes, after an 8-byte count); older systems give the
// 20-byte element of these headers after a 4-byte count.
struct ElementWithMaxVersion {
    GUID Id;
    ACTCTX_COMPATIBILITY_ELEMENT_TYPE Type;
    ULONGLONG MaxVersionTested;
};

template <typename Element>
std::vector<GUID> SystemsIn(const unsigned char* elements, DWORD count) {
    std::vector<GUID> systems;
    for (DWORD index = 0; index < count; ++index) {
        Element element;
        std::memcpy(&element, elements + index * sizeof element, sizeof element);
        if (element.Type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) systems.push_back(element.Id);
    }
    return systems;
}

TEST(Resources, TheSystemReadsTheSupportedSystems) {
    std::vector<unsigned char> buffer(1024);
    SIZE_T written = 0;
    ASSERT_TRUE(QueryActCtxW(0, nullptr, nullptr, CompatibilityInformationInActivationContext, buffer.data(),
                             buffer.size(), &written));
    DWORD count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    const std::vector<GUID> systems =
        written == alignof(ElementWithMaxVersion) + count * sizeof(ElementWithMaxVersion)
            ? SystemsIn<ElementWithMaxVersion>(buffer.data() + alignof(ElementWithMaxVersion), count)
            : SystemsIn<COMPATIBILITY_CONTEXT_ELEMENT>(buffer.data() + sizeof count, count);
    const GUID vista = {0xe2011457, 0x1546, 0x43c5, {0xa5, 0xfe, 0x00, 0x8d, 0xee, 0xe3, 0xd3, 0xf0}};
    const GUID seven = {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}};
    const GUID eight = {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}};
    const GUID eightOne = {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}};
    const GUID ten = {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
    ASSERT_EQ(systems.size(), 5u);
    const GUID expected[] = {vista, seven, eight, eightOne, ten};
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        EXPECT_TRUE(IsEqualGUID(systems[index], expected[index])) << "system " << index;
    }
}

TEST(Resources, CommonControlsSixAreLoaded) {
    // DllGetVersion cannot tell (Wine answers 5.81 either way): the
    // activation context must redirect comctl32.dll to the version 6
    // assembly, and the comctl32 in the process must be that one.
    ACTCTX_SECTION_KEYED_DATA redirection{};
    redirection.cbSize = sizeof redirection;
    EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                         &redirection));

    const HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(comctl, path.data(), static_cast<DWORD>(path.size())));
    CharLowerW(path.data());
    EXPECT_NE(path.find(L"\\winsxs\\"), std::wstring::npos) << testing::PrintToString(path);
    EXPECT_NE(path.find(L"common-controls_6595b64144ccf1df_6."), std::wstring::npos) << testing::PrintToString(path);
    FreeLibrary(comctl);
}

TEST(Resources, TheThreadIsPerMonitorAwareWhereTheSystemKnowsDpiContexts) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using GetContext = HANDLE(WINAPI*)();
    using AwarenessOf = int(WINAPI*)(HANDLE);
    const auto getContext =
        reinterpret_cast<GetContext>(reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<AwarenessOf>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (!getContext || !awarenessOf) GTEST_SKIP() << "the system has no DPI awareness contexts";
    // Wine 8 answers per monitor (the version 1 context) for every process,
    // with or without a manifest, so there only the settings test above
    // proves the declaration; Windows answers unaware without one.
    constexpr int PerMonitorAware = 2;  // DPI_AWARENESS_PER_MONITOR_AWARE
    EXPECT_EQ(awarenessOf(getContext()), PerMonitorAware);
}

struct VersionRecord {
    std::vector<unsigned char> data;

    std::wstring String(const wchar_t* name) const {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(data.data(), query.c_str(), &value, &length) || !value) return L"<missing>";
        return std::wstring(static_cast<const wchar_t*>(value));
    }
};

TEST(Resources, TheVersionRecordNamesTheProductAndItsVersion) {
    const std::wstring path = OwnPath();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u) << "no version record";
    VersionRecord record{std::vector<unsigned char>(size)};
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, record.data.data()));

    EXPECT_EQ(record.String(L"FileDescription"), L"Chromadex");
    EXPECT_EQ(record.String(L"ProductName"), L"Chromadex");
    EXPECT_EQ(record.String(L"FileVersion"), L"1.0.0.0");
    EXPECT_EQ(record.String(L"ProductVersion"), L"1.0.0.0");

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(record.data.data(), L"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed.dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed.dwFileVersionLS, 0u);
    EXPECT_EQ(fixed.dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed.dwProductVersionLS, 0u);
}

}  // namespace
