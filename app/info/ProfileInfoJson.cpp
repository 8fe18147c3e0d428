#include "app/info/ProfileInfoJson.h"

#include <cstdio>

#include "core/TextConvert.h"
#include "icc/QvICC.h"

namespace {

void AppendEscape(std::string& out, unsigned unit) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", unit);
    out += escape;
}


std::string AnsiJsonString(const std::string& text) { return JsonString(AnsiToUtf16(text)); }

}  // namespace

std::string JsonString(std::wstring_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned unit = static_cast<unsigned>(text[i]) & 0xFFFF;
        switch (unit) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (unit < 0x20 || unit == 0x7F) {
            AppendEscape(out, unit);
        } else if (IsHighSurrogate(unit) && i + 1 < text.size() &&
                   IsLowSurrogate(static_cast<unsigned>(text[i + 1]) & 0xFFFF)) {
            out += Utf16ToUtf8(text.substr(i, 2));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendEscape(out, unit);
        } else {
            out += Utf16ToUtf8(text.substr(i, 1));
        }
    }
    out += '"';
    return out;
}

std::string ProfileInfoJson(const std::wstring& path, const TQvICC& profile) {
    return "{\"path\": " + JsonString(path) + ", \"copyright\": " + AnsiJsonString(profile.Copyright()) +
           ", \"description\": " + AnsiJsonString(profile.Description()) +
           ", \"descriptionUnicode\": " + JsonString(profile.DescriptionUnicode()) +
           ", \"inputColorSpace\": " + AnsiJsonString(profile.InputColorSpace()) +
           ", \"outputColorSpace\": " + AnsiJsonString(profile.OutputColorSpace()) +
           ", \"rawLength\": " + std::to_string(profile.RawLength()) +
           ", \"valid\": " + (profile.IsValid() ? "true" : "false") + "}";
}

std::string ProfileErrorJson(const std::wstring& path, const std::wstring& message) {
    return "{\"path\": " + JsonString(path) + ", \"error\": " + JsonString(message) + "}";
}
