#include "Lcms2ProfileTexts.h"

#include <lcms2.h>

#include "core/UniqueResource.h"

namespace {

void CloseProfile(cmsHPROFILE profile) noexcept { cmsCloseProfile(profile); }
using Lcms2Profile = UniqueResource<cmsHPROFILE, &CloseProfile>;

const cmsMLU* TextTag(cmsHPROFILE profile, cmsTagSignature tag) {
    return static_cast<const cmsMLU*>(cmsReadTag(profile, tag));
}

// The first call, with no buffer, gives the size needed; the text is then cut at its first NUL,
// dropping the terminator lcms2 writes.
std::string AsciiText(const cmsMLU* text) {
    if (!text) return {};
    const cmsUInt32Number size = cmsMLUgetASCII(text, "en", "US", nullptr, 0);
    if (size == 0) return {};
    std::string buffer(size, '\0');
    cmsMLUgetASCII(text, "en", "US", buffer.data(), size);
    if (const auto end = buffer.find('\0'); end != std::string::npos) buffer.resize(end);
    return buffer;
}

std::wstring WideText(const cmsMLU* text) {
    if (!text) return {};
    const cmsUInt32Number size = cmsMLUgetWide(text, "en", "US", nullptr, 0);
    if (size == 0) return {};
    // The size is in bytes, so it is divided by sizeof(wchar_t) to give the string's length.
    std::wstring buffer(size / sizeof(wchar_t), L'\0');
    cmsMLUgetWide(text, "en", "US", buffer.data(), size);
    if (const auto end = buffer.find(L'\0'); end != std::wstring::npos) buffer.resize(end);
    return buffer;
}

// Takes the signature's bytes most significant first and stops at a zero byte; trailing spaces, as
// in "RGB ", are kept.
std::string SignatureText(cmsUInt32Number signature) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((signature >> shift) & 0xFF);
        if (c == '\0') break;
        text += c;
    }
    return text;
}

}  // namespace

std::optional<Lcms2ProfileTexts> ReadTextsWithLcms2(const std::uint8_t* bytes, std::size_t length) {
    // The profile closes on return, so the tag texts it owns are copied into strings before then.
    const Lcms2Profile profile(cmsOpenProfileFromMem(bytes, static_cast<cmsUInt32Number>(length)));
    if (!profile) return std::nullopt;
    Lcms2ProfileTexts texts;
    const cmsMLU* copyright = TextTag(profile.Get(), cmsSigCopyrightTag);
    const cmsMLU* description = TextTag(profile.Get(), cmsSigProfileDescriptionTag);
    texts.Copyright = AsciiText(copyright);
    texts.Description = AsciiText(description);
    texts.DescriptionUnicode = WideText(description);
    texts.InputColorSpace = SignatureText(cmsGetColorSpace(profile.Get()));
    texts.OutputColorSpace = SignatureText(cmsGetPCS(profile.Get()));
    return texts;
}
