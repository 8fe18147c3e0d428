/*
 * Checks conversion between UTF-8, UTF-16 and the ANSI code page, and how broken input is
 * replaced.
 */
#include "core/TextConvert.h"

#include <gtest/gtest.h>

TEST(TextConvert, Utf8RoundTripsThroughUtf16) {
    const std::string samples[] = {"", "plain", "Caf\xc3\xa9", "\xe2\x82\xac 5", "\xf0\x9f\x8e\xa8 palette"};
    for (const std::string& sample : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(sample)), sample);
    // A character outside the basic plane becomes a surrogate pair.
    EXPECT_EQ(Utf8ToUtf16("\xf0\x9f\x8e\xa8").size(), 2u);
}

TEST(TextConvert, BrokenInputBecomesReplacementCharacters) {
    EXPECT_EQ(Utf8ToUtf16("a\xc3"), std::wstring(L"a\xfffd"));
    EXPECT_EQ(Utf8ToUtf16("\xff" "b"), std::wstring(L"\xfffd" L"b"));
    // Two rejected bytes give one replacement character, not one per byte.
    EXPECT_EQ(Utf8ToUtf16("\xc0\xaf"), std::wstring(L"\xfffd"));
    const wchar_t loneSurrogate[] = {L'x', static_cast<wchar_t>(0xD800), 0};
    // A lone high surrogate becomes the three UTF-8 bytes of U+FFFD.
    EXPECT_EQ(Utf16ToUtf8(loneSurrogate), "x\xef\xbf\xbd");
}

TEST(TextConvert, AnsiCodePageRoundTrips) {
    // Western European texts: every character exists in the code page.
    const std::wstring text = L"Caf\u00e9 \u20ac \u00a9";
    // Relies on a code page that holds all these characters. A character outside it, as on the
    // last line, becomes a question mark.
    EXPECT_EQ(AnsiToUtf16(Utf16ToAnsi(text)), text);
    EXPECT_EQ(Utf16ToAnsi(L"\u00e9"), "\xe9");
    EXPECT_EQ(Utf16ToAnsi(L"\u4e2d"), "?");
}
