/*
 * Tests ShellDisplayName, which reads an item's name from a shell folder's STRRET answer.
 * ScriptedFolder wraps a FakeShellFolder with a map from SHGDN flag value to a Reply, so each
 * table row fixes which calls succeed and how their STRRET is filled; the row then checks the
 * returned text, the sequence of flags asked, and that the folder's reference count is back at 1.
 * A second table covers STRRET_OFFSET names read from the item list's own bytes, and
 * RealDisplayNameTest runs the function against the desktop, the drives folder, the C: root and
 * new folders with Unicode names.
 */
#include "shell/DisplayName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FakeShellFolder.h"
#include "PidlBytes.h"
#include "ShellTestSupport.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellPaths.h"
#include "shell/SpecialFolders.h"

namespace {

// One scripted answer of GetDisplayNameOf.
struct Reply {
    // Returned after the STRRET is filled, so a failing call can still leave data in it.
    HRESULT result = S_OK;
    UINT type = STRRET_WSTR;
    // Copied with its NUL into a CoTaskMemAlloc block for STRRET_WSTR.
    std::wstring wide{};
    // Skips writing pOleStr, so the caller sees whatever it put there before the call.
    bool nullWide = false;
    // A pointer nobody allocated, as a broken folder might leave behind.
    bool wildWide = false;
    // Copied into cStr without adding a NUL, cut at the buffer's size.
    std::string ansi{};
    // Stored in uOffset for STRRET_OFFSET.
    UINT offset = 0;
};

Reply Wide(std::wstring text) { return {.wide = std::move(text)}; }
Reply NullWide() { return {.nullWide = true}; }
Reply Ansi(std::string text) { return {.type = STRRET_CSTR, .ansi = std::move(text)}; }
Reply Offset(UINT offset) { return {.type = STRRET_OFFSET, .offset = offset}; }
// Kind 7 is none of STRRET_WSTR, STRRET_OFFSET or STRRET_CSTR, so only uType is set.
Reply UnknownKind() { return {.type = 7}; }

// A folder that answers each SHGDN flag value by the script, fails for any
// other, and records the flags it was asked with.
struct ScriptedFolder {
    explicit ScriptedFolder(std::map<SHGDNF, Reply> script) : fScript(std::move(script)) {
        // The lambda captures this, so a ScriptedFolder must stay where it was built; each test
        // constructs it in place.
        folder.OnGetDisplayNameOf = [this](SHGDNF flags, STRRET* name) {
            asked.push_back(flags);
            const auto found = fScript.find(flags);
            // Flags with no script entry fail with E_FAIL before the STRRET is touched.
            if (found == fScript.end()) return E_FAIL;
            const Reply& reply = found->second;
            name->uType = reply.type;
            if (reply.wildWide) {
                // wildWide wins over type and sets a non-null pointer that was never allocated;
                // the row using it passes only if ShellDisplayName ignores the STRRET of a failed
                // call.
                name->pOleStr = reinterpret_cast<LPWSTR>(1);
            } else if (reply.type == STRRET_WSTR && !reply.nullWide) {
                // Byte count includes the terminating NUL: L"Name" gives (4 + 1) * 2 = 10 bytes.
                const std::size_t bytes = (reply.wide.size() + 1) * sizeof(wchar_t);
                name->pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
                std::memcpy(name->pOleStr, reply.wide.c_str(), bytes);
            } else if (reply.type == STRRET_CSTR) {
                // A string of MAX_PATH characters fills cStr completely with no NUL, which the
                // "8-bit name without NUL" row relies on.
                std::memcpy(name->cStr, reply.ansi.data(), std::min(reply.ansi.size(), sizeof name->cStr));
            } else if (reply.type == STRRET_OFFSET) {
                name->uOffset = reply.offset;
            }
            return reply.result;
        };
    }

    FakeShellFolder folder;
    std::vector<SHGDNF> asked;

private:
    std::map<SHGDNF, Reply> fScript;
};

TEST(ShellDisplayNameTest, ReadsEachKindOfNameAndRetriesOnce) {
    const std::wstring parsed = L"C:\\Parsed\\Name";
    // The rows show the retry rule: an SHGDN_NORMAL request that fails, gives a null wide name or
    // an unknown kind is asked once more with SHGDN_FORPARSING, while a FORPARSING or INFOLDER
    // request is not retried; if the retry fails too the result is empty.
    struct Case {
        const char* name;
        SHGDNF flags;
        std::map<SHGDNF, Reply> script;
        std::wstring expected;
        std::vector<SHGDNF> asked;
    } cases[] = {
        {"wide name", SHGDN_NORMAL, {{SHGDN_NORMAL, Wide(L"Name")}}, L"Name", {SHGDN_NORMAL}},
        {"null wide name: parsing name",
         SHGDN_NORMAL,
         {{SHGDN_NORMAL, NullWide()}, {SHGDN_FORPARSING, Wide(parsed)}},
         parsed,
         {SHGDN_NORMAL, SHGDN_FORPARSING}},
        {"failed call: parsing name",
         SHGDN_NORMAL,
         {{SHGDN_FORPARSING, Wide(parsed)}},
         parsed,
         {SHGDN_NORMAL, SHGDN_FORPARSING}},
        {"unknown STRRET kind: parsing name",
         SHGDN_NORMAL,
         {{SHGDN_NORMAL, UnknownKind()}, {SHGDN_FORPARSING, Wide(parsed)}},
         parsed,
         {SHGDN_NORMAL, SHGDN_FORPARSING}},
        {"empty name is kept", SHGDN_NORMAL, {{SHGDN_NORMAL, Wide(L"")}}, L"", {SHGDN_NORMAL}},
        {"no retry after a parsing request", SHGDN_FORPARSING, {}, L"", {SHGDN_FORPARSING}},
        {"no retry for other flags", SHGDN_INFOLDER, {{SHGDN_INFOLDER, NullWide()}}, L"", {SHGDN_INFOLDER}},
        {"at most one retry", SHGDN_NORMAL, {}, L"", {SHGDN_NORMAL, SHGDN_FORPARSING}},
        {"8-bit name", SHGDN_NORMAL, {{SHGDN_NORMAL, Ansi("Ansi name")}}, L"Ansi name", {SHGDN_NORMAL}},
        {"8-bit name without NUL fills the buffer",
         SHGDN_NORMAL,
         {{SHGDN_NORMAL, Ansi(std::string(MAX_PATH, 'x'))}},
         std::wstring(MAX_PATH, L'x'),
         {SHGDN_NORMAL}},
        // Under the unchecked reading the wild pointer would be freed.
        {"failed call's STRRET is not read",
         SHGDN_NORMAL,
         {{SHGDN_NORMAL, {.result = E_FAIL, .wildWide = true}}, {SHGDN_FORPARSING, Wide(parsed)}},
         parsed,
         {SHGDN_NORMAL, SHGDN_FORPARSING}},
    };
    // One child item with three data bytes; FakeShellFolder ignores the item it is given, so its
    // content does not matter here.
    PidlBytes item = ListBytes({ItemBytes({1, 2, 3})});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFolder scripted(c.script);
        EXPECT_EQ(ShellDisplayName(scripted.folder, AsList(item), c.flags), c.expected);
        EXPECT_EQ(scripted.asked, c.asked);
        // References back at 1 shows ShellDisplayName released every reference it took on the
        // folder.
        EXPECT_EQ(scripted.folder.References(), 1u);
    }
}

TEST(ShellDisplayNameTest, OffsetNameIsReadFromTheItemsOwnBytes) {
    // cb (2 bytes), one byte of other data, then the text and its NUL.
    PidlBytes item = ListBytes({ItemBytes({0x7F, 'I', 't', 'e', 'm', 0})});
    // The same bytes without the final NUL, so the text runs to the end of the item list.
    PidlBytes unterminated = ListBytes({ItemBytes({0x7F, 'I', 't', 'e', 'm'})});
    struct Case {
        const char* name;
        PidlBytes* list;
        // Counted from the start of the item: with offset 3, bytes 0 and 1 are cb and byte 2 is
        // 0x7F, so the text starts at 'I'.
        UINT offset;
        std::wstring expected;
    } cases[] = {
        {"text at its offset", &item, 3, L"Item"},
        {"text without NUL stops at the list's end", &unterminated, 3, L"Item"},
        {"offset beyond the list", &item, 200, L""},
    };
    // Offset 200 lies past the list's end and must give an empty name rather than a read beyond
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFolder scripted({{SHGDN_NORMAL, Offset(c.offset)}});
        EXPECT_EQ(ShellDisplayName(scripted.folder, AsList(*c.list), SHGDN_NORMAL), c.expected);
        EXPECT_EQ(scripted.asked, std::vector<SHGDNF>{SHGDN_NORMAL});
    }
}

// Runs against the real shell namespace instead of a fake folder.
class RealDisplayNameTest : public ComTest {};

TEST_F(RealDisplayNameTest, DrivesFolder) {
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    const UniquePidl drives = SpecialFolderLocation(nullptr, CSIDL_DRIVES).List;
    ASSERT_TRUE(drives);
    // Wine writes the class id in lower case, Windows in upper case.
    const std::wstring parsingName = ShellDisplayName(*desktop, drives.Get(), SHGDN_FORPARSING);
    // CompareStringOrdinal with TRUE ignores case, so either spelling of the class id gives
    // CSTR_EQUAL.
    EXPECT_EQ(CompareStringOrdinal(parsingName.c_str(), -1, L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", -1, TRUE),
              CSTR_EQUAL)
        << testing::PrintToString(parsingName);
    // Windows calls it "This PC" (older versions "Computer"), Wine "My Computer".
    const std::wstring name = ShellDisplayName(*desktop, drives.Get(), SHGDN_NORMAL);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find(L"::{"), std::wstring::npos) << "the parsing name came back";
}

TEST_F(RealDisplayNameTest, DriveRoot) {
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    // Parsing "C:\" against the desktop gives an absolute list for the drive root.
    const UniquePidl drive = PathToPidl(nullptr, *desktop, L"C:\\");
    ASSERT_TRUE(drive);
    EXPECT_EQ(ShellDisplayName(*desktop, drive.Get(), SHGDN_FORPARSING), L"C:\\");
    // Windows puts the volume label before "(C:)"; Wine's label is empty, giving " (C:)".
    EXPECT_NE(ShellDisplayName(*desktop, drive.Get(), SHGDN_NORMAL).find(L"(C:)"), std::wstring::npos);
}

TEST_F(RealDisplayNameTest, FoldersKeepTheirNames) {
    ShellTempFolder temp;
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    const UniquePidl parentList = PathToPidl(nullptr, *desktop, temp.Path());
    ASSERT_TRUE(parentList);
    // The temporary folder is bound as a folder so that its children can be parsed and named
    // relative to it.
    const ComPtr<IShellFolder> parent = BindToFolder(*desktop, parentList.Get());
    ASSERT_TRUE(parent);

    // The Unicode names of the shared table plus one plain name.
    std::vector<std::wstring> names(std::begin(kUnicodeNames), std::end(kUnicodeNames));
    names.push_back(L"Plain folder");
    for (const std::wstring& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        const std::wstring path = temp.MakeFolder(name);

        const UniquePidl absolute = PathToPidl(nullptr, *desktop, path);
        ASSERT_TRUE(absolute);
        // An absolute list asked of the desktop gives the full path as its parsing name.
        EXPECT_EQ(ShellDisplayName(*desktop, absolute.Get(), SHGDN_FORPARSING), path);

        const UniquePidl child = PathToPidl(nullptr, *parent, name);
        ASSERT_TRUE(child);
        EXPECT_EQ(ShellDisplayName(*parent, child.Get(), SHGDN_NORMAL), name);
        // INFOLDER together with FORPARSING asks for the name relative to the parent, which for a
        // file system folder is its own name.
        EXPECT_EQ(ShellDisplayName(*parent, child.Get(), SHGDN_INFOLDER | SHGDN_FORPARSING), name);
    }
}

}  // namespace
