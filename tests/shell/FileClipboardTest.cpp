/*
 * Tests the file clipboard functions against the real Windows clipboard, owned by a hidden window,
 * and real files in a temporary folder. The fixture reads raw clipboard bytes per format, puts
 * hand-made blocks on the clipboard and takes folder snapshots, so tests check both the exact
 * CF_HDROP and Preferred DropEffect blocks written and what a paste does on disk. A copy stays on
 * the clipboard after a paste and a cut is taken off by a successful one; a failed move or a
 * refused cut mark must leave files and clipboard as the tests expect, and lists put there the way
 * the Windows shell does are pasted too.
 */
#include "shell/FileClipboard.h"

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FileOperationTestSupport.h"
#include "ShellTestSupport.h"
#include "shell/FileClipboardBlock.h"
#include "shell/FileClipboardHandles.h"
#include "ui/HiddenWindow.h"

using namespace std::string_literals;

namespace {

using Paths = std::vector<std::wstring>;

class FileClipboardTest : public ::testing::Test {
protected:
    // Stops the test at once if the hidden owner window could not be made.
    void SetUp() override { ASSERT_TRUE(fOwner.Handle()); }
    void TearDown() override {
        // Read-only marks set by a test are cleared before the temporary folder goes away, and the
        // clipboard is emptied so that no test's list reaches the next.
        ClearReadOnly(fTemp.Path());
        const ClipboardSession clipboard(Owner());
        if (clipboard.IsOpen()) EmptyClipboard();
    }

    HWND Owner() const { return fOwner.Handle(); }

    // The bytes of the clipboard's entry in `format`; none without one.
    std::optional<std::string> ClipboardBytes(UINT format) const {
        const ClipboardSession clipboard(Owner());
        if (!clipboard.IsOpen()) return std::nullopt;
        const HANDLE data = GetClipboardData(format);
        if (!data) return std::nullopt;
        const GlobalLockGuard lock(data);
        if (!lock.Data()) return std::nullopt;
        // GlobalSize may be larger than what was written, so callers compare only a prefix of
        // these bytes.
        return std::string(static_cast<const char*>(lock.Data()), GlobalSize(data));
    }

    // Puts `bytes` on the clipboard in `format`, after emptying it unless
    // `add` is set.
    void PutOnClipboard(UINT format, const std::string& bytes, bool add = false) const {
        ClipboardSession clipboard(Owner());
        ASSERT_TRUE(clipboard.IsOpen());
        // With add set the clipboard is not emptied, letting a second format join the first, as
        // PutExplorerList needs.
        if (!add) EmptyClipboard();
        UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
        {
            const GlobalLockGuard lock(block.Get());
            std::memcpy(lock.Data(), bytes.data(), bytes.size());
        }
        clipboard.Put(format, block);
    }

    // A file list as Explorer puts it: fWide is 1, and a copy is marked with
    // DROPEFFECT_COPY | DROPEFFECT_LINK.
    void PutExplorerList(const Paths& paths, DWORD effect) const {
        DROPFILES header = {};
        header.pFiles = sizeof(header);
        header.fWide = TRUE;
        std::wstring list;
        for (const std::wstring& path : paths) list += path + L'\0';
        // The extra NUL ends the list, so {L"C:\\a"} becomes C:\a\0\0; the byte count is
        // list.size() * 2 because each wchar_t is two bytes here.
        list += L'\0';
        PutOnClipboard(CF_HDROP, std::string(reinterpret_cast<const char*>(&header), sizeof(header)) +
                                     std::string(reinterpret_cast<const char*>(list.data()), list.size() * 2));
        PutOnClipboard(RegisterClipboardFormatW(L"Preferred DropEffect"),
                       std::string(reinterpret_cast<const char*>(&effect), sizeof(effect)), true);
    }

    Paths ReadFiles(bool& isCut) const {
        // Seeded with a stale entry so the expected results show that ClipboardReadFiles replaces
        // the vector's contents instead of appending.
        Paths files = {L"left over"};
        EXPECT_TRUE(ClipboardReadFiles(Owner(), &files, isCut));
        return files;
    }

    std::map<std::wstring, std::string> Snapshot() const { return SnapshotFolder(fTemp.Path()); }

    ShellTempFolder fTemp;

private:
    THiddenWindow fOwner{[](UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(); }};
};

// The CF_HDROP block as the library writes it: the 20-byte header with
// pFiles 20, pt (0, 0), fNC 0 and fWide all bits set, then the list.
std::string DropFilesBytes(const std::wstring& list) {
    DROPFILES header = {};
    header.pFiles = 20;
    header.fWide = static_cast<BOOL>(~0u);
    return std::string(reinterpret_cast<const char*>(&header), sizeof(header)) +
           std::string(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(wchar_t));
}

std::string DwordBytes(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof(value)); }

TEST_F(FileClipboardTest, WritesExplorersFormats) {
    const UINT effectFormat = RegisterClipboardFormatW(L"Preferred DropEffect");
    // The rows show how a text argument becomes a list: a missing or single final NUL is completed
    // to two, and an empty entry ends the list, so "C:\a\0\0C:\b" keeps only C:\a.
    const struct Case {
        const char* name;
        bool cut;
        std::wstring text;
        std::wstring list;
    } cases[] = {
        {"copy, one path without NULs", false, L"C:\\a", L"C:\\a\0\0"s},
        {"cut, one path without NULs", true, L"C:\\a", L"C:\\a\0\0"s},
        // One NUL would otherwise leave the list without its end.
        {"cut, one path with one NUL", true, L"C:\\a\0"s, L"C:\\a\0\0"s},
        {"cut, two paths with both NULs", true, L"C:\\a\0C:\\b\0\0"s, L"C:\\a\0C:\\b\0\0"s},
        {"copy, a list ends at an empty entry", false, L"C:\\a\0\0C:\\b"s, L"C:\\a\0\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.cut ? ClipboardCutFiles(Owner(), c.text) : ClipboardCopyFiles(Owner(), c.text));
        const std::optional<std::string> block = ClipboardBytes(CF_HDROP);
        ASSERT_TRUE(block);
        // The shell may round a global block's size up.
        EXPECT_EQ(block->substr(0, DropFilesBytes(c.list).size()), DropFilesBytes(c.list));
        if (c.cut) {
            // A cut also writes Preferred DropEffect holding DROPEFFECT_MOVE; a copy writes no
            // such entry, as ClipboardBytes returning nothing shows.
            EXPECT_EQ(ClipboardBytes(effectFormat).value_or("").substr(0, 4), DwordBytes(DROPEFFECT_MOVE));
        } else {
            EXPECT_FALSE(ClipboardBytes(effectFormat));
        }
    }
}

TEST_F(FileClipboardTest, ReadsBackWhatItWrote) {
    const std::wstring file = fTemp.MakeFile(L"a.txt");
    const std::wstring folder = fTemp.MakeFolder(kUnicodeNames[2]);
    const Paths expected = {file, folder, L"C:\\"};

    ASSERT_TRUE(ClipboardCopyFiles(Owner(), Paths{file, folder + L"\\", L"", L"C:\\"}));
    bool isCut = true;
    EXPECT_EQ(ReadFiles(isCut), expected);
    EXPECT_FALSE(isCut);
    EXPECT_TRUE(ClipboardHasFiles(Owner()));

    ASSERT_TRUE(ClipboardCutFiles(Owner(), Paths{file, folder + L"\\", L"", L"C:\\"}));
    EXPECT_EQ(ReadFiles(isCut), expected);
    EXPECT_TRUE(isCut);

    // Without a list only the answer and the cut mark are read.
    EXPECT_TRUE(ClipboardReadFiles(Owner(), nullptr, isCut));
    EXPECT_TRUE(isCut);
}

TEST_F(FileClipboardTest, NothingToPutLeavesTheClipboardAlone) {
    // Six bytes put as CF_UNICODETEXT; any bytes would do, they only need to survive the refused
    // calls.
    const std::string text = std::string("kept\0\0", 6);
    PutOnClipboard(CF_UNICODETEXT, text);
    EXPECT_FALSE(ClipboardCopyFiles(Owner(), Paths{}));
    // A list of only an empty path and a lone backslash is refused like an empty list.
    EXPECT_FALSE(ClipboardCopyFiles(Owner(), Paths{L"", L"\\"}));
    EXPECT_FALSE(ClipboardCopyFiles(Owner(), L"\0\0"s));
    EXPECT_FALSE(ClipboardCutFiles(Owner(), Paths{}));
    EXPECT_FALSE(ClipboardCutFiles(Owner(), L""));
    // The text still being there shows the refused calls did not empty the clipboard.
    EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT).value_or("").substr(0, text.size()), text);

    // Text is no file list.
    EXPECT_FALSE(ClipboardHasFiles(Owner()));
    bool isCut = true;
    Paths files = {L"left over"};
    // A failed read still clears the list and the cut flag.
    EXPECT_FALSE(ClipboardReadFiles(Owner(), &files, isCut));
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(isCut);
    EXPECT_FALSE(ClipboardPasteFiles(Owner(), fTemp.Path(), false, false, false, false));
}

// The real clipboard, except that it refuses the mark of a cut.
class ClipboardRefusingTheMark final : public ClipboardWriter {
public:
    // Wraps a session the test has already opened; it never opens the clipboard itself.
    explicit ClipboardRefusingTheMark(ClipboardSession& clipboard) : fClipboard(clipboard) {}
    bool Put(UINT format, UniqueGlobal& block) noexcept override {
        // Passes only CF_HDROP on to the real clipboard and returns false for any other format, so
        // the drop-effect mark of a cut is lost.
        return format == CF_HDROP && fClipboard.Put(format, block);
    }
    void Empty() noexcept override { fClipboard.Empty(); }

private:
    ClipboardSession& fClipboard;
};

TEST_F(FileClipboardTest, ACutWhoseMarkIsRefusedLeavesNoCopyBehind) {
    const std::wstring file = fTemp.MakeFile(L"a.txt", "a");
    UniqueGlobal files = MakeDropFilesBlock(file);
    UniqueGlobal effect = MakeDropEffectBlock(DROPEFFECT_MOVE);
    ASSERT_TRUE(files && effect);
    {
        ClipboardSession clipboard(Owner());
        ASSERT_TRUE(clipboard.IsOpen());
        clipboard.Empty();
        ClipboardRefusingTheMark refusing(clipboard);
        // PutCutBlocks must fail and leave no file list, since without its mark the list would
        // read as a copy.
        EXPECT_FALSE(PutCutBlocks(refusing, files, RegisterClipboardFormatW(kPreferredDropEffectFormat), effect));
    }
    EXPECT_FALSE(ClipboardHasFiles(Owner()));
    EXPECT_FALSE(ClipboardPasteFiles(Owner(), fTemp.MakeFolder(L"target"), false, false, false, false));
    // The source file untouched and the target empty show that nothing was pasted.
    EXPECT_EQ(Snapshot(), (std::map<std::wstring, std::string>{{L"a.txt", "a"}, {L"target", "<folder>"}}));
}

TEST_F(FileClipboardTest, ACopyPastedTwiceCopiesTwice) {
    fTemp.MakeFolder(L"source");
    const std::wstring folder = fTemp.MakeFolder(L"source\\folder");
    fTemp.MakeFile(L"source\\folder\\in.txt", "in");
    const std::wstring target = fTemp.MakeFolder(L"target");

    ASSERT_TRUE(ClipboardCopyFiles(Owner(), Paths{folder}));
    ASSERT_TRUE(ClipboardPasteFiles(Owner(), target, true, false, false, false));
    // Pasting the same copy a second time gives a new folder named "folder (2)" rather than
    // overwriting the first one.
    ASSERT_TRUE(ClipboardPasteFiles(Owner(), target, true, false, false, false));
    const std::map<std::wstring, std::string> expected = {
        {L"source", "<folder>"},
        {L"source\\folder", "<folder>"},
        {L"source\\folder\\in.txt", "in"},
        {L"target", "<folder>"},
        {L"target\\folder", "<folder>"},
        {L"target\\folder\\in.txt", "in"},
        {L"target\\folder (2)", "<folder>"},
        {L"target\\folder (2)\\in.txt", "in"},
    };
    EXPECT_EQ(Snapshot(), expected);
    // A copy stays on the clipboard after it is pasted.
    EXPECT_TRUE(ClipboardHasFiles(Owner()));
}

TEST_F(FileClipboardTest, ACutIsPastedOnce) {
    const std::wstring folder = fTemp.MakeFolder(L"folder");
    fTemp.MakeFile(L"folder\\in.txt", "in");
    const std::wstring first = fTemp.MakeFolder(L"first");
    const std::wstring second = fTemp.MakeFolder(L"second");

    ASSERT_TRUE(ClipboardCutFiles(Owner(), Paths{folder}));
    // A successful cut paste moves the source and takes the list off the clipboard, so the second
    // paste finds nothing.
    ASSERT_TRUE(ClipboardPasteFiles(Owner(), first, false, false, false, false));
    const std::map<std::wstring, std::string> moved = {
        {L"first", "<folder>"},
        {L"first\\folder", "<folder>"},
        {L"first\\folder\\in.txt", "in"},
        {L"second", "<folder>"},
    };
    EXPECT_EQ(Snapshot(), moved);
    EXPECT_FALSE(ClipboardHasFiles(Owner()));
    EXPECT_FALSE(ClipboardPasteFiles(Owner(), second, false, false, false, false));
    EXPECT_EQ(Snapshot(), moved);
}

TEST_F(FileClipboardTest, AFailedMoveKeepsTheFilesAndTheCut) {
    const std::wstring folder = fTemp.MakeFolder(L"item");
    fTemp.MakeFile(L"item\\in.txt", "in");
    const std::wstring target = fTemp.MakeFolder(L"target");
    // A read-only file with the folder's name sits in the target, so the move cannot complete.
    fTemp.MakeFile(L"target\\item", "read-only", FILE_ATTRIBUTE_READONLY);
    const auto before = Snapshot();

    ASSERT_TRUE(ClipboardCutFiles(Owner(), Paths{folder}));
    EXPECT_FALSE(ClipboardPasteFiles(Owner(), target, false, false, false, false));
    // An unchanged snapshot shows neither source nor target was altered by the failed move.
    EXPECT_EQ(Snapshot(), before);
    bool isCut = false;
    EXPECT_EQ(ReadFiles(isCut), Paths{folder});
    // The cut stays on the clipboard, so the paste can be tried again.
    EXPECT_TRUE(isCut);
}

TEST_F(FileClipboardTest, PastesWhatExplorerCopiedOrCut) {
    const std::wstring copied = fTemp.MakeFile(L"copied.txt", "c");
    const std::wstring cut = fTemp.MakeFile(L"cut.txt", "m");
    const std::wstring target = fTemp.MakeFolder(L"target");

    // The shell marks a copy with DROPEFFECT_COPY | DROPEFFECT_LINK rather than COPY alone; it
    // still counts as a copy, so the list stays.
    PutExplorerList({copied}, DROPEFFECT_COPY | DROPEFFECT_LINK);
    ASSERT_TRUE(ClipboardPasteFiles(Owner(), target, false, false, false, false));
    EXPECT_TRUE(ClipboardHasFiles(Owner()));

    PutExplorerList({cut}, DROPEFFECT_MOVE);
    // DROPEFFECT_MOVE alone makes the list a cut, which the paste takes off the clipboard.
    ASSERT_TRUE(ClipboardPasteFiles(Owner(), target, false, false, false, false));
    EXPECT_FALSE(ClipboardHasFiles(Owner()));

    const std::map<std::wstring, std::string> expected = {
        {L"copied.txt", "c"},
        {L"target", "<folder>"},
        {L"target\\copied.txt", "c"},
        {L"target\\cut.txt", "m"},
    };
    // cut.txt is gone from the folder root while copied.txt stays beside its copy.
    EXPECT_EQ(Snapshot(), expected);
}

}  // namespace
