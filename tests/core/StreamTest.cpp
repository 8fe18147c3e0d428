#include "core/Stream.h"

#include <gtest/gtest.h>

#include "core/FileStream.h"
#include "core/QvException.h"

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
