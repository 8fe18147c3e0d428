/*
 * Checks the JSON text the info command prints. JsonString turns wide text into a quoted JSON
 * string, ProfileInfoJson writes one object per loaded TQvICC with its path, texts, colour spaces,
 * length and validity, and ProfileErrorJson writes the path with an error message instead.
 */
#include "app/info/ProfileInfoJson.h"

#include <gtest/gtest.h>

#include "icc/ProfileBuilder.h"
#include "icc/QvICC.h"

namespace {

TEST(JsonString, EscapesWithoutLosingAnything) {
    struct Case {
        std::wstring text;
        std::string json;
    };
    const wchar_t nulInside[] = {L'a', 0, L'b'};
    const wchar_t loneSurrogate[] = {L'x', static_cast<wchar_t>(0xDC00)};
    const wchar_t pair[] = {static_cast<wchar_t>(0xD83C), static_cast<wchar_t>(0xDFA8)};
    const Case cases[] = {
        {L"", "\"\""},
        {L"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {std::wstring(nulInside, 3), "\"a\\u0000b\""},
        {L"\x01\t\n\r\x1f\x7f", "\"\\u0001\\t\\n\\r\\u001f\\u007f\""},
        {L"Caf\u00e9", "\"Caf\xc3\xa9\""},
        {std::wstring(pair, 2), "\"\xf0\x9f\x8e\xa8\""},
        {std::wstring(loneSurrogate, 2), "\"x\\udc00\""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json);
}

TEST(ProfileInfoJson, WritesTheFivePropertiesAndTheirNulBytes) {
    const Bytes profile = ProfileBuilder()
                              .Tag("cprt", TextElement("(c) \"us\""))
                              .Tag("desc", DescElement("", std::u16string(u"two\0parts", 9), "enUS"))
                              .Build();
    TQvICC holder;
    holder.LoadFromBuffer(profile.data(), static_cast<std::int32_t>(profile.size()));
    const std::string json = ProfileInfoJson(L"C:\\p\\a.icc", holder);
    // A profile without its required tags: no colour system accepts it.
    const char* valid = "false";
    EXPECT_EQ(json, "{\"path\": \"C:\\\\p\\\\a.icc\", \"copyright\": \"(c) \\\"us\\\"\", "
                    "\"description\": \"two\\u0000parts\", \"descriptionUnicode\": \"two\\u0000parts\", "
                    "\"inputColorSpace\": \"RGB \", \"outputColorSpace\": \"XYZ \", \"rawLength\": " +
                        std::to_string(profile.size()) + ", \"valid\": " + valid + "}");
}

TEST(ProfileInfoJson, ValidIsTheColourSystemsAnswer) {
    // The holder opens its profile in the colour system only when asked; the
    // line must still carry that answer.
    TQvICC holder;
    holder.Assign_sRGBProfile();
#ifdef _WIN32
    // The expected answer depends on the platform the test is built for.
    const std::string valid = "true";
#else
    const std::string valid = "false";
#endif
    const std::string json = ProfileInfoJson(L"s.icc", holder);
    // Only the tail from the last valid key is compared, so the other fields of the sRGB line do
    // not matter.
    EXPECT_EQ(json.substr(json.rfind(", \"valid\"")), ", \"valid\": " + valid + "}");
}

TEST(ProfileInfoJson, ErrorLineCarriesTheMessage) {
    EXPECT_EQ(ProfileErrorJson(L"x.icc", L"Cannot open file \"C:\\x.icc\". Not found"),
              "{\"path\": \"x.icc\", \"error\": \"Cannot open file \\\"C:\\\\x.icc\\\". Not found\"}");
}

}  // namespace
