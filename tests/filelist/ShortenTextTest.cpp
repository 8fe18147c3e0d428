#include "filelist/ShortenText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Ten pixels a character.
int TenPerCharacter(const std::wstring& text) { return static_cast<int>(text.size()) * 10; }

TEST(ShortenText, CutsFromTheEndAndAppendsThreeDots) {
    struct Case {
        std::wstring text;
        int maxWidth;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"abc", 30, L"abc"},
        {L"abcdef", 50, L"ab..."},
        {L"abcdefghij", 70, L"abcd..."},
        // Blanks before the cut go, so no "ab   ...".
        {L"ab   cdef", 60, L"ab..."},
        // A single character is never cut.
        {L"x", 0, L"x"},
        // When nothing would remain the last cut stays, too wide or not.
        {L"ab", 0, L"ab"},
        {L"abc", 0, L"a..."},
        {L"  abc", 0, L"  a..."},
        {L"", 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " in " + std::to_string(c.maxWidth));
        EXPECT_EQ(ShortenText(c.text, c.maxWidth, TenPerCharacter), c.expected);
    }
}

}  // namespace
