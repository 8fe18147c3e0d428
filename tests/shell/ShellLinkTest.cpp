/*
 * Tests reading shell link files. Each test saves a link through the system's IShellLinkW and
 * IPersistFile (MakeLink), then reads it back with ReadShellLink or ResolveLinkTarget. Damaged,
 * missing and misnamed links, and links read while allocations fail, are expected to resolve to
 * their own path rather than to a target. Where Wine's link handling differs, RunningUnderWine
 * picks the expected value. Every test works in a ShellTempFolder, with COM initialised by
 * ComTest.
 */
#include "shell/ShellLink.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ShellTestSupport.h"
#include "shell/LiveAllocations.h"

namespace {

// Every field gets a non-default value, so a field that is not read back shows as a mismatch. The
// arguments and description carry names outside any ANSI code page, so a narrow-character round
// trip would change them.
TShellLinkInfo SampleLink(const std::wstring& target) {
    TShellLinkInfo link;
    link.PathName = target;
    link.Arguments = L"--open \"" + kUnicodeNames[0] + L"\"";
    link.Description = L"Profiles " + kUnicodeNames[1] + L" " + kUnicodeNames[2];
    link.WorkingDirectory = target;
    link.IconLocation = L"C:\\windows\\system32\\shell32.dll";
    link.IconIndex = 3;
    link.ShowCmd = SW_SHOWMAXIMIZED;
    // The low byte is the virtual key 'K' and the high byte holds the Ctrl and Alt modifier flags,
    // the layout SetHotkey takes.
    link.HotKey = MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT);
    return link;
}

// Saves `link` as a shell link file at `path`.
void MakeLink(const std::wstring& path, const TShellLinkInfo& link) {
    ComPtr<IShellLinkW> shellLink;
    // A failed ASSERT here returns only from MakeLink. The calling test keeps running with
    // whatever was or was not written.
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(shellLink.Put())), S_OK);
    ASSERT_EQ(shellLink->SetPath(link.PathName.c_str()), S_OK);
    ASSERT_EQ(shellLink->SetArguments(link.Arguments.c_str()), S_OK);
    ASSERT_EQ(shellLink->SetDescription(link.Description.c_str()), S_OK);
    ASSERT_EQ(shellLink->SetWorkingDirectory(link.WorkingDirectory.c_str()), S_OK);
    ASSERT_EQ(shellLink->SetIconLocation(link.IconLocation.c_str(), link.IconIndex), S_OK);
    ASSERT_EQ(shellLink->SetShowCmd(link.ShowCmd), S_OK);
    ASSERT_EQ(shellLink->SetHotkey(link.HotKey), S_OK);
    // With TRUE, the saved file also becomes the link object's current file.
    ASSERT_EQ(shellLink.Query<IPersistFile>()->Save(path.c_str(), TRUE), S_OK);
}

// The short (8.3) form of an existing path, as the link reports its target.
std::wstring ShortPathOf(const std::wstring& path) {
    wchar_t buffer[MAX_PATH] = {};
    // The result is 0 on failure, or the size needed when MAX_PATH is too small; both give back
    // the long path. For example, a short form needing 300 characters returns 300, which is not
    // below MAX_PATH, so `path` is returned.
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length && length < MAX_PATH ? std::wstring(buffer, length) : path;
}

// Whether the ANSI code page has every character of `text`.
bool FitsAnsiCodePage(const std::wstring& text) {
    // With no output buffer this only measures. WC_NO_BEST_FIT_CHARS stops near-matches from
    // counting as fitting, so `lost` is set for any character without an exact ANSI form.
    BOOL lost = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                        &lost);
    return !lost;
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    // Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class ShellLinkTest : public ComTest {};

TEST_F(ShellLinkTest, ReadsBackWhatWasSaved) {
    ShellTempFolder temp;
    // One plain name and two names outside any ANSI code page, so both Wine branches below are
    // reached.
    for (const std::wstring& targetName : {std::wstring(L"Target folder"), kUnicodeNames[0], kUnicodeNames[2]}) {
        SCOPED_TRACE(testing::PrintToString(targetName));
        const std::wstring target = temp.MakeFolder(targetName);
        // The upper-case .LNK suffix is what lets the last check of the loop show that
        // ResolveLinkTarget matches the extension in any letter case.
        const std::wstring linkPath = temp.PathOf(targetName + L" link.LNK");
        const TShellLinkInfo saved = SampleLink(target);
        MakeLink(linkPath, saved);

        const TShellLinkInfo read = ReadShellLink(linkPath);
        if (!RunningUnderWine()) {
            // On Windows the link reports its target in the short form, so the expected value is
            // shortened the same way.
            EXPECT_EQ(read.PathName, ShortPathOf(target));
        } else if (FitsAnsiCodePage(targetName)) {
            // Wine's GetPath ignores SLGP_SHORTPATH and gives the long path.
            EXPECT_EQ(read.PathName, target);
        } else {
            // Wine keeps a link's target path in the ANSI code page only: other characters come back as '?'.
            EXPECT_EQ(read.PathName.substr(0, temp.Path().size() + 1), temp.Path() + L"\\");
        }
        // The non-ANSI arguments and description must come back unchanged on Windows and Wine
        // alike.
        EXPECT_EQ(read.Arguments, saved.Arguments);
        EXPECT_EQ(read.Description, saved.Description);
        EXPECT_EQ(read.WorkingDirectory, saved.WorkingDirectory);
        EXPECT_EQ(read.IconLocation, saved.IconLocation);
        EXPECT_EQ(read.IconIndex, saved.IconIndex);
        // Wine saves the show command but reports SW_SHOWNORMAL for every loaded link.
        EXPECT_EQ(read.ShowCmd, RunningUnderWine() ? SW_SHOWNORMAL : saved.ShowCmd);
        EXPECT_EQ(read.HotKey, saved.HotKey);

        // The extension is matched in any letter case.
        EXPECT_EQ(ResolveLinkTarget(linkPath), read.PathName);
    }
}

// Four unreadable inputs: an empty file, text, a good link cut to its first 40 bytes, and no file.
// Each must make ReadShellLink throw a ComError with a failing HRESULT and a non-empty message,
// and must make ResolveLinkTarget return the link path unchanged.
TEST_F(ShellLinkTest, DamagedLinksRaiseAndResolveToThemselves) {
    ShellTempFolder temp;
    const std::wstring good = temp.PathOf(L"good.lnk");
    MakeLink(good, SampleLink(temp.MakeFolder(L"Target")));
    const std::string goodBytes = ReadBytes(good);
    // The saved link must be longer than 40 bytes so that the cut copy really lacks part of it.
    ASSERT_GT(goodBytes.size(), 40u);

    struct Case {
        const char* name;
        std::wstring path;
    } cases[] = {
        {"empty file", temp.MakeFile(L"empty.lnk")},
        {"not a link", temp.MakeFile(L"junk.lnk", "This is not a shell link at all, only text.")},
        {"cut after its header", temp.MakeFile(L"cut.lnk", goodBytes.substr(0, 40))},
        {"missing file", temp.PathOf(L"missing.lnk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadShellLink(c.path);
            // Reached only if ReadShellLink returned normally. An exception other than ComError
            // leaves the loop and fails the test.
            ADD_FAILURE() << "no error raised";
        } catch (const ComError& error) {
            EXPECT_TRUE(FAILED(error.Result()));
            EXPECT_FALSE(error.Message().empty());
        }
        EXPECT_EQ(ResolveLinkTarget(c.path), c.path);
    }
}

// A link that cannot be read for want of memory stands for itself too: each
// allocation of the read fails in turn.
TEST_F(ShellLinkTest, NoMemoryWhileReadingLeavesThePath) {
    ShellTempFolder temp;
    const std::wstring target = temp.MakeFolder(L"Target folder");
    const std::wstring linkPath = temp.PathOf(L"link to the target folder.lnk");
    MakeLink(linkPath, SampleLink(target));
    // Before any failure is armed, the link must resolve elsewhere, so a later result equal to
    // linkPath can only come from the failed allocation.
    ASSERT_NE(ResolveLinkTarget(linkPath), linkPath);
    // Count 0 fails the first allocation, count 1 the second, and so on. The loop ends at the
    // first count for which no allocation failed, or after 1000 tries.
    for (long count = 0; count < 1000; ++count) {
        std::wstring resolved;
        bool escaped = false;
        FailAnAllocationAfter(count);
        try {
            resolved = ResolveLinkTarget(linkPath);
        } catch (const std::bad_alloc&) {
            escaped = true;
        }
        // `failed` is the negation of what TakePendingAllocationFailure reports; when it comes out
        // false the loop breaks, as no allocation of that read failed.
        const bool failed = !TakePendingAllocationFailure();
        // A bad_alloc must not leave ResolveLinkTarget. It is caught here so the assertion can
        // name the allocation count.
        ASSERT_FALSE(escaped) << "allocation " << count;
        if (!failed) break;
        EXPECT_EQ(resolved, linkPath) << "allocation " << count;
    }
}

// Each name holds a real link file, yet it must resolve to itself. "folder.lnk\\link" shows that
// only the last name's extension counts, not a ".lnk" earlier in the path.
TEST_F(ShellLinkTest, OtherExtensionsAreNotRead) {
    ShellTempFolder temp;
    const TShellLinkInfo link = SampleLink(temp.MakeFolder(L"Target"));
    // The folder has to exist before a link can be saved inside it.
    temp.MakeFolder(L"folder.lnk");
    for (const wchar_t* name : {L"link.lnk.txt", L"link.lnkx", L"link", L"folder.lnk\\link"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        const std::wstring path = temp.PathOf(name);
        MakeLink(path, link);
        EXPECT_EQ(ResolveLinkTarget(path), path);
    }
}

}  // namespace
