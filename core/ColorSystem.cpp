#include "core/ColorSystem.h"

#include <optional>

namespace {

struct PixelLayout {
    std::string_view colorSpace;
    int channels;         // 3 for RGB, 4 for CMYK
    int bytesPerChannel;  // 1 or 2
    bool reversed;        // stored last channel first
};

std::optional<PixelLayout> LayoutOf(std::int32_t format) {
    switch (format) {
        case QvPixelFormat::RGB8:
            return PixelLayout{"RGB ", 3, 1, false};
        case QvPixelFormat::BGR8:
            return PixelLayout{"RGB ", 3, 1, true};
        case QvPixelFormat::CMYK8:
            return PixelLayout{"CMYK", 4, 1, false};
        case QvPixelFormat::RGB16:
            return PixelLayout{"RGB ", 3, 2, false};
        case QvPixelFormat::BGR16:
            return PixelLayout{"RGB ", 3, 2, true};
        case QvPixelFormat::CMYK16:
            return PixelLayout{"CMYK", 4, 2, false};
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string_view PixelFormatColorSpace(std::int32_t format) {
    const auto layout = LayoutOf(format);
    return layout ? layout->colorSpace : std::string_view{};
}

#ifdef _WIN32

#include <windows.h>

#include <icm.h>

#include <cstring>
#include <string>
#include <vector>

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
    ColorSystemModule() = default;
    ColorSystemModule(const ColorSystemModule&) = delete;
    ColorSystemModule& operator=(const ColorSystemModule&) = delete;
    // The entry points go before the library does, so that nothing released
    // later at exit calls into an unloaded module.
    ~ColorSystemModule() { fEntryPoints = {}; }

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

// Initialised before any object that is made at run time, so that it is
// released after all of them at exit: the application object ends OLE
// before the colour system goes, as the modules finalise in reverse order.
constinit ColorSystemModule gModule;

ColorSystemModule& Module() { return gModule; }

// The colour system works on COLOR structs with 16 bits a channel: 8-bit
// channels are widened exactly (times 257) and narrowed with rounding.
std::uint16_t ReadChannel(const std::uint8_t* pixel, const PixelLayout& layout, int channel) {
    const int slot = layout.reversed ? layout.channels - 1 - channel : channel;
    if (layout.bytesPerChannel == 1) return static_cast<std::uint16_t>(pixel[slot] * 257);
    std::uint16_t value;
    std::memcpy(&value, pixel + 2 * slot, sizeof value);
    return value;
}

void WriteChannel(std::uint8_t* pixel, const PixelLayout& layout, int channel, std::uint16_t value) {
    const int slot = layout.reversed ? layout.channels - 1 - channel : channel;
    if (layout.bytesPerChannel == 1) {
        pixel[slot] = static_cast<std::uint8_t>((value * 255u + 32767u) / 65535u);
    } else {
        std::memcpy(pixel + 2 * slot, &value, sizeof value);
    }
}

COLORTYPE ColorTypeOf(const PixelLayout& layout) { return layout.channels == 4 ? COLOR_CMYK : COLOR_RGB; }

COLOR Unpack(const std::uint8_t* pixel, const PixelLayout& layout) {
    const auto channel = [&](int index) { return ReadChannel(pixel, layout, index); };
    COLOR color{};
    if (layout.channels == 4) {
        color.cmyk = {channel(0), channel(1), channel(2), channel(3)};
    } else {
        color.rgb = {channel(0), channel(1), channel(2)};
    }
    return color;
}

void Pack(const COLOR& color, const PixelLayout& layout, std::uint8_t* pixel) {
    const auto channel = [&](int index, WORD value) { WriteChannel(pixel, layout, index, value); };
    if (layout.channels == 4) {
        channel(0, color.cmyk.cyan);
        channel(1, color.cmyk.magenta);
        channel(2, color.cmyk.yellow);
        channel(3, color.cmyk.black);
    } else {
        channel(0, color.rgb.red);
        channel(1, color.rgb.green);
        channel(2, color.rgb.blue);
    }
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

void colorsystem_detail::DeleteTransformHandle(std::uintptr_t handle) noexcept {
    const auto remove = Module().EntryPoints().DeleteColorTransform;
    if (remove) remove(reinterpret_cast<HTRANSFORM>(handle));
}

PlatformTransformHandle CreatePlatformTransform(const PlatformProfileHandle& source,
                                                const PlatformProfileHandle& destination, std::int32_t intent,
                                                std::int32_t flags) {
    const auto create = Module().EntryPoints().CreateMultiProfileTransform;
    if (!create || !source || !destination) return {};
    HPROFILE profiles[2] = {reinterpret_cast<HPROFILE>(source.Get()), reinterpret_cast<HPROFILE>(destination.Get())};
    // One intent for each profile rather than a single one: both forms are
    // documented, and this one leaves nothing to the implementation.
    DWORD intents[2] = {static_cast<DWORD>(intent), static_cast<DWORD>(intent)};
    HTRANSFORM transform = create(profiles, 2, intents, 2, static_cast<DWORD>(flags), INDEX_DONT_CARE);
    return PlatformTransformHandle(reinterpret_cast<std::uintptr_t>(transform));
}

bool TranslatePlatformColors(const PlatformTransformHandle& transform, std::int32_t inputFormat, const void* input,
                             std::int32_t outputFormat, void* output, std::int32_t count) {
    const auto translate = Module().EntryPoints().TranslateColors;
    const auto in = LayoutOf(inputFormat);
    const auto out = LayoutOf(outputFormat);
    if (!translate || !transform || !in || !out || count < 0) return false;
    if (count == 0) return true;
    if (!input || !output) return false;

    // All input is read before any output is written, so the two buffers may
    // be one.
    std::vector<COLOR> source(static_cast<std::size_t>(count));
    const auto* inPixel = static_cast<const std::uint8_t*>(input);
    for (COLOR& color : source) {
        color = Unpack(inPixel, *in);
        inPixel += in->channels * in->bytesPerChannel;
    }
    std::vector<COLOR> target(source.size());
    if (!translate(reinterpret_cast<HTRANSFORM>(transform.Get()), source.data(), static_cast<DWORD>(count),
                   ColorTypeOf(*in), target.data(), ColorTypeOf(*out))) {
        return false;
    }
    auto* outPixel = static_cast<std::uint8_t*>(output);
    for (const COLOR& color : target) {
        Pack(color, *out, outPixel);
        outPixel += out->channels * out->bytesPerChannel;
    }
    return true;
}

#else

// Linux has no platform colour system: holders parse profiles without one
// and build no colour transforms.
bool LoadColorSystem() { return false; }

void colorsystem_detail::CloseProfileHandle(std::uintptr_t) noexcept {}

PlatformProfileHandle OpenPlatformProfileFromMemory(const std::uint8_t*, std::int32_t) { return {}; }

void colorsystem_detail::DeleteTransformHandle(std::uintptr_t) noexcept {}

PlatformTransformHandle CreatePlatformTransform(const PlatformProfileHandle&, const PlatformProfileHandle&,
                                                std::int32_t, std::int32_t) {
    return {};
}

bool TranslatePlatformColors(const PlatformTransformHandle&, std::int32_t, const void*, std::int32_t, void*,
                             std::int32_t) {
    return false;
}

#endif
