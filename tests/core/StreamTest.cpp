#include "core/Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include "core/FileStream.h"
#include "core/QvException.h"
#include "core/SystemError.h"

TEST(MemoryStream, WritesReadsAndSeeks) {
    TMemoryStream stream;
    stream.Write("abcdef", 6);
    EXPECT_EQ(stream.Size(), 6);
    stream.SetPosition(2);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 8), 4);
    EXPECT_STREQ(buffer, "cdef");
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    EXPECT_EQ(stream.Seek(-1, TSeekOrigin::End), 5);
}

TEST(FileStream, MissingFileNamesTheFullPath) {
    try {
        TFileStream stream(L"no-such-file.icc");
        FAIL() << "opened a missing file";
    } catch (const EQvException& error) {
        const std::wstring message = error.Message();
        EXPECT_EQ(message.rfind(L"Cannot open file \"", 0), 0u) << error.what();
        EXPECT_NE(message.find(FullPathName(L"no-such-file.icc") + L"\". "), std::wstring::npos) << error.what();
        EXPECT_GT(message.size(), message.find(L"\". ") + 3) << "no reason given: " << error.what();
    }
}

// The system's text arrives without its full stop, which the error box adds.
TEST(FileStream, TheSystemsReasonEndsWithoutAFullStop) {
    try {
        TFileStream stream(L"no-such-file.icc");
        FAIL() << "opened a missing file";
    } catch (const EQvException& error) {
        const std::wstring expected = L"Cannot open file \"" + FullPathName(L"no-such-file.icc") + L"\". ";
        const std::wstring reason = error.Message().substr(std::min(expected.size(), error.Message().size()));
        EXPECT_EQ(error.Message(), expected + reason);
        // Wine's, Windows' and the C library's texts for a missing file.
        EXPECT_TRUE(reason == L"File not found" || reason == L"The system cannot find the file specified" ||
                    reason == L"No such file or directory")
            << error.what();
    }
#ifdef _WIN32
    for (const unsigned long code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION}) {
#else
    for (const unsigned long code : {ENOENT, EACCES}) {
#endif
        const std::wstring text = SystemErrorMessage(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_NE(text.back(), L'.') << code;
        EXPECT_NE(text.back(), L'\n') << code;
    }
}
