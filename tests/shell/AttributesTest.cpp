/*
 * Checks how shell attribute bits become the program's attribute set, and how QueryAttributes asks
 * a folder for them. A table test maps each of the 27 listed SFGAO bits to its own bit of the set
 * and drops every other bit. A FakeShellFolder checks that the mask goes in unchanged and that a
 * failing call gives no result. RealAttributesTest builds a real temporary folder and parses it
 * from the desktop. It binds the folder so children parse by bare name, then checks folders,
 * plain, hidden and Unicode-named files, and the description ids the shell reports.
 */
#include "shell/Attributes.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeShellFolder.h"
#include "PidlBytes.h"
#include "ShellTestSupport.h"
#include "shell/DescriptionId.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellPaths.h"

namespace {

TEST(AttributesToSetTest, EachShellBitBecomesItsMember) {
    // Bit i of the set, by the library's table.
    const std::pair<int, SFGAOF> table[] = {
        {0, SFGAO_CANCOPY},     {1, SFGAO_CANMOVE},          {2, SFGAO_CANLINK},       {3, SFGAO_CANRENAME},
        {4, SFGAO_CANDELETE},   {5, SFGAO_HASPROPSHEET},     {6, SFGAO_DROPTARGET},    {7, SFGAO_LINK},
        {8, SFGAO_SHARE},       {9, SFGAO_READONLY},         {10, SFGAO_GHOSTED},      {11, SFGAO_FILESYSANCESTOR},
        {12, SFGAO_FOLDER},     {13, SFGAO_FILESYSTEM},      {14, SFGAO_HASSUBFOLDER}, {15, SFGAO_REMOVABLE},
        {16, SFGAO_COMPRESSED}, {17, SFGAO_STORAGE},         {18, SFGAO_SYSTEM},       {19, SFGAO_ENCRYPTED},
        {20, SFGAO_HIDDEN},     {21, SFGAO_ISSLOW},          {22, SFGAO_BROWSABLE},    {23, SFGAO_NONENUMERATED},
        {24, SFGAO_NEWCONTENT}, {25, SFGAO_STORAGEANCESTOR}, {26, SFGAO_STREAM},
    };
    SFGAOF all = 0;
    for (const auto& [bit, shellBit] : table) {
        SCOPED_TRACE(bit);
        // Each bit is checked alone against the bit at its table index: SFGAO_READONLY, at index
        // 9, must give 1u << 9 = 0x200 and nothing else.
        EXPECT_EQ(AttributesToSet(shellBit).Bits(), 1u << bit);
        all |= shellBit;
    }
    // Every listed bit together fills bits 0 to 26 of the set, so the set uses exactly 27 bits.
    EXPECT_EQ(AttributesToSet(all).Bits(), (1u << 27) - 1);
    // All 32 shell bits give the same set as the listed ones alone, so any bit outside the table
    // is dropped rather than landing somewhere.
    EXPECT_EQ(AttributesToSet(0xFFFFFFFF), AttributesToSet(all));
    // None of these bits is expected to map to a member, so the set comes out empty.
    EXPECT_EQ(AttributesToSet(SFGAO_VALIDATE | 0x80 | 0x200 | 0x400 | 0x800), TQvAttributes{});
    EXPECT_EQ(AttributesToSet(SFGAO_FOLDER | SFGAO_HIDDEN), (TQvAttributes{qvatFolder, qvatHidden}));
}

TEST(QueryAttributesTest, PassesTheMaskInAndFailureGivesNothing) {
    FakeShellFolder folder;
    HRESULT result = S_OK;
    // The in/out parameter must arrive holding exactly the caller's mask; the fake then overwrites
    // it with its answer, as the real call does.
    folder.OnGetAttributesOf = [&](SFGAOF* bits) {
        EXPECT_EQ(*bits, kFillNodeAttributeMask);
        *bits = SFGAO_FOLDER | SFGAO_FILESYSTEM;
        return result;
    };
    PidlBytes item = ListBytes({ItemBytes({1})});
    EXPECT_EQ(QueryAttributes(folder, AsList(item), kFillNodeAttributeMask), SFGAO_FOLDER | SFGAO_FILESYSTEM);
    // With the same fake now failing, the bits it still writes must be ignored and the answer must
    // be empty.
    result = E_FAIL;
    EXPECT_EQ(QueryAttributes(folder, AsList(item), kFillNodeAttributeMask), std::nullopt);
}

class RealAttributesTest : public ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        fTemp.MakeFolder(L"Sub");
        fTemp.MakeFolder(L"Sub\\Inner");
        fTemp.MakeFile(L"file.icc", "data");
        fTemp.MakeFile(L"hidden.icc", "data", FILE_ATTRIBUTE_HIDDEN);
        // A third file with a name from kUnicodeNames, so attribute queries are also tried on a
        // non-ANSI name.
        fTemp.MakeFile(kUnicodeNames[2] + L".icc", "data");
        const ComPtr<IShellFolder> desktop = DesktopFolder();
        // The temporary folder is parsed from the desktop and then bound, so that Child can parse
        // bare names relative to it.
        const UniquePidl list = PathToPidl(nullptr, *desktop, fTemp.Path());
        ASSERT_TRUE(list);
        fFolder = BindToFolder(*desktop, list.Get());
        ASSERT_TRUE(fFolder);
    }

    // Parses a bare name in the bound folder; each test asserts the result before using it.
    UniquePidl Child(const std::wstring& name) { return PathToPidl(nullptr, *fFolder, name); }

    ShellTempFolder fTemp;
    ComPtr<IShellFolder> fFolder;
};

TEST_F(RealAttributesTest, FoldersFilesAndHiddenFiles) {
    struct Case {
        std::wstring name;
        SFGAOF mask;
        SFGAOF present;
        SFGAOF absent;
    } cases[] = {
        {L"Sub", kFillNodeAttributeMask, SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER, 0},
        {L"file.icc", kRefreshNodeAttributeMask, SFGAO_FILESYSTEM, SFGAO_FOLDER | SFGAO_HIDDEN},
        {L"hidden.icc", kRefreshNodeAttributeMask, SFGAO_FILESYSTEM | SFGAO_HIDDEN, SFGAO_FOLDER},
        {kUnicodeNames[2] + L".icc", kShowItemAttributeMask, SFGAO_FILESYSTEM, SFGAO_FOLDER},
    };
    // Each case checks only the bits in present and absent against its mask, and leaves every
    // other bit free.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        const UniquePidl item = Child(c.name);
        ASSERT_TRUE(item);
        const std::optional<SFGAOF> bits = QueryAttributes(*fFolder, item.Get(), c.mask);
        ASSERT_TRUE(bits);
        EXPECT_EQ(*bits & c.present, c.present);
        EXPECT_EQ(*bits & c.absent, 0u);
    }
}

TEST_F(RealAttributesTest, DescriptionIds) {
    const UniquePidl folder = Child(L"Sub");
    const UniquePidl file = Child(L"file.icc");
    ASSERT_TRUE(folder);
    ASSERT_TRUE(file);
    const ShellDescriptionId folderId = DescriptionIdOf(*fFolder, folder.Get());
    const ShellDescriptionId fileId = DescriptionIdOf(*fFolder, file.Get());
    // The two branches expect different results for the same calls, depending on the platform
    // running the test.
    if (RunningUnderWine()) {
        // Wine answers SHGDFIL_DESCRIPTIONID with E_INVALIDARG: no item has an id.
        EXPECT_EQ(folderId.Id, ShellDescriptionId::kNone);
        EXPECT_FALSE(folderId.ClassId);
        EXPECT_EQ(fileId.Id, ShellDescriptionId::kNone);
        EXPECT_FALSE(fileId.ClassId);
    } else {
        EXPECT_EQ(folderId.Id, SHDID_FS_DIRECTORY);
        EXPECT_TRUE(folderId.ClassId);
        EXPECT_EQ(fileId.Id, SHDID_FS_FILE);
        EXPECT_TRUE(fileId.ClassId);
    }
}

}  // namespace
