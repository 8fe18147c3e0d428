#pragma once

#include <string>
#include <string_view>

// Pieces of chromadex-info's JSON (UTF-8, one object a line).

// A JSON string literal of UTF-16 text. Control characters (NUL included)
// are escaped, never dropped; a lone surrogate is kept as its \u escape.
std::string JsonString(std::wstring_view text);
// A JSON string of 8-bit text in the system's ANSI code page.
std::string AnsiJsonString(std::string_view text);
// A number as JSON writes it; null when it is not finite.
std::string JsonNumber(double value);
std::string JsonBool(bool value);

// The members of one object, in the order they are added.
class TJsonObject {
public:
    // `json` is already JSON (a number, a string literal, an object...).
    TJsonObject& Add(std::string_view name, const std::string& json);
    std::string Text() const { return "{" + fMembers + "}"; }

private:
    std::string fMembers;
};

// The elements of one array, in the order they are added.
class TJsonArray {
public:
    TJsonArray& Add(const std::string& json);
    std::string Text() const { return "[" + fElements + "]"; }

private:
    std::string fElements;
};
