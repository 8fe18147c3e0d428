#include "core/SystemFileFormats.h"

#include <windows.h>
// Needs windows.h first.
#include <wincodec.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/AsciiCase.h"
#include "core/ComPtr.h"

// The registry is whatever the Windows Imaging Component can decode on this
// machine: one entry per decoder it lists, with the extensions the decoder
// declares, and a reader counted as present only when the decoder can
// really be created (a decoder can stay registered after its module is gone).

namespace {

// Codes of the formats found at run time start well above the library's
// fixed codes, so that no decoder is taken for the document, SVG or plug-in
// entry.
constexpr std::int32_t FirstDecoderCode = 0x10000;

// The decoder's extensions, ".bmp,.dib,.rle", as a list ".bmp", ".dib",
// ".rle"; an extension declared without its dot gets one. Windows separates
// them with commas; some of Wine's decoders use semicolons.
std::vector<std::wstring> DeclaredExtensions(IWICBitmapDecoderInfo& decoder) {
    UINT length = 0;
    if (FAILED(decoder.GetFileExtensions(0, nullptr, &length)) || length == 0) return {};
    std::wstring text(length, L'\0');
    if (FAILED(decoder.GetFileExtensions(length, text.data(), &length))) return {};
    text.resize(std::wstring_view(text.c_str()).size());

    std::vector<std::wstring> extensions;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(L",;", start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring_view item(text.data() + start, end - start);
        while (!item.empty() && item.front() == L' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == L' ') item.remove_suffix(1);
        if (!item.empty()) {
            extensions.push_back(AsciiLowered(item.front() == L'.' ? std::wstring(item) : L"." + std::wstring(item)));
        }
        start = end + 1;
    }
    return extensions;
}

bool DecoderCanBeCreated(IWICBitmapDecoderInfo& decoder) {
    ComPtr<IWICBitmapDecoder> created;
    return SUCCEEDED(decoder.CreateInstance(created.Put())) && created;
}

std::vector<FileFormatEntry> ListDecoders() {
    // When the thread already runs COM in another apartment, initialising
    // fails and COM is usable all the same.
    const ComInitializer com = ComInitializer::Apartment();
    std::vector<FileFormatEntry> entries;

    // Without the component (or without COM) nothing can be decoded, and
    // the registry stays empty.
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.Put()))) ||
        !factory) {
        return entries;
    }
    ComPtr<IEnumUnknown> enumerator;
    if (FAILED(factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault, enumerator.Put())) ||
        !enumerator) {
        return entries;
    }

    for (;;) {
        ComPtr<IUnknown> item;
        ULONG fetched = 0;
        if (enumerator->Next(1, item.Put(), &fetched) != S_OK || fetched != 1 || !item) break;
        const ComPtr<IWICBitmapDecoderInfo> decoder = item.TryQuery<IWICBitmapDecoderInfo>();
        if (!decoder) continue;

        FileFormatEntry entry;
        entry.Code = FirstDecoderCode + static_cast<std::int32_t>(entries.size());
        entry.Extensions = DeclaredExtensions(*decoder);
        entry.ReaderPresent = DecoderCanBeCreated(*decoder);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

const FileFormatRegistry& SystemFileFormats() {
    static const FileFormatRegistry decoders(ListDecoders());
    return decoders;
}
