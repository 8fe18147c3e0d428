/*
 * Builds JSON text piece by piece: string, number and boolean literals, and objects and arrays
 * that join already-formed JSON values with commas. Strings go from UTF-16 code units to UTF-8,
 * escaping what JSON requires.
 */
#include "app/info/Json.h"

#include <cmath>
#include <cstdio>

#include "core/TextConvert.h"

namespace {

void AppendEscape(std::string& out, unsigned unit) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", unit);
    out += escape;
}

}  // namespace

std::string JsonString(std::wstring_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Masking to 16 bits treats each element as a UTF-16 code unit, even where wchar_t is
        // wider.
        const unsigned unit = static_cast<unsigned>(text[i]) & 0xFFFF;
        switch (unit) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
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

std::string AnsiJsonString(std::string_view text) { return JsonString(AnsiToUtf16(text)); }

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    // Ten significant digits in %g form, so 2.5 prints as 2.5 and 1e-12 as 1e-12.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string JsonBool(bool value) { return value ? "true" : "false"; }

TJsonObject& TJsonObject::Add(std::string_view name, const std::string& json) {
    // The comma goes in only before the second and later members.
    if (!fMembers.empty()) fMembers += ", ";
    fMembers += "\"";
    fMembers += name;
    fMembers += "\": ";
    fMembers += json;
    return *this;
}

TJsonArray& TJsonArray::Add(const std::string& json) {
    if (!fElements.empty()) fElements += ", ";
    fElements += json;
    return *this;
}
