/*
 * Tests of the namespace helpers FetchEachItem, EnumerateItems and BindToFolder. First they run
 * against scripted COM fakes whose reference counts are checked afterwards, then against real
 * folders made in a temporary folder. ScriptedEnumerator replays NextReply answers and logs its
 * calls, so a test checks both the items FetchAll keeps and the order of Reset and Next.
 * RealNamespaceTest reaches real folders by parsing a path from the desktop with PathToPidl and
 * binding with BindToFolder.
 */
#include "shell/ShellNamespace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "FakeShellFolder.h"
#include "PidlBytes.h"
#include "ShellTestSupport.h"
#include "shell/DisplayName.h"
#include "shell/Pidl.h"
#include "shell/ShellPaths.h"

namespace {

// One scripted answer of IEnumIDList::Next.
struct NextReply {
    // Returned as the HRESULT of Next.
    HRESULT result;
    // Written to *fetched whatever the result, so a reply can report a count that differs from
    // what it hands out.
    ULONG fetched;
    // Whether a one-item list is allocated into *items.
    bool givesItem;
};

// An enumerator that answers Next by its script (then S_FALSE), handing out
// one-item lists whose single data byte counts the items handed out, and
// logs the calls it receives.
class ScriptedEnumerator final : public FakeComObject<IEnumIDList> {
public:
    explicit ScriptedEnumerator(std::vector<NextReply> script) : fScript(std::move(script)) {}

    // Public, so tests compare the order of Reset and Next calls.
    std::vector<std::string> calls;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, LPITEMIDLIST* items, ULONG* fetched) override {
        calls.push_back("Next");
        // FetchEachItem is expected to ask for one item per call.
        EXPECT_EQ(count, 1u);
        // Past the end of the script, Next ends the enumeration with S_FALSE and nothing fetched.
        if (fNext == fScript.size()) {
            *fetched = 0;
            return S_FALSE;
        }
        const NextReply& reply = fScript[fNext++];
        if (reply.givesItem) {
            // The data byte is the count before the increment. The first list handed out carries 0
            // and the second 1, so a missing 1 in the result shows the second list was not passed
            // on.
            PidlBytes bytes = ListBytes({ItemBytes({static_cast<std::uint8_t>(fHandedOut++)})});
            *items = static_cast<LPITEMIDLIST>(CoTaskMemAlloc(bytes.size()));
            std::memcpy(*items, bytes.data(), bytes.size());
        }
        *fetched = reply.fetched;
        return reply.result;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override {
        calls.push_back("Reset");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumIDList**) override { return E_NOTIMPL; }

private:
    std::vector<NextReply> fScript;
    // Index of the next script reply to replay.
    std::size_t fNext = 0;
    // Lists handed out so far, which is also the data byte of the next one.
    int fHandedOut = 0;
};

// The single data byte of each fetched one-item list.
std::vector<int> FetchAll(IEnumIDList& items) {
    // Checks that each item is one item long and records its single data byte.
    std::vector<int> fetched;
    FetchEachItem(items, [&](UniquePidl item) {
        EXPECT_EQ(PidlItemCount(item.Get()), 1);
        fetched.push_back(item.Get()->mkid.abID[0]);
    });
    return fetched;
}

// Three items then the scripted end take four Next calls. A failure, a count of 2, or S_OK with
// zero fetched each stop right after that call, with no further Next. A count of 1 afterwards
// shows no reference taken during the run was kept.
TEST(FetchEachItemTest, ResetsThenFetchesOneAtATimeUntilTheEnumeratorStops) {
    struct Case {
        const char* name;
        std::vector<NextReply> script;
        std::vector<int> handedOut;
        std::vector<std::string> calls;
    } cases[] = {
        {"three items, then the end",
         {{S_OK, 1, true}, {S_OK, 1, true}, {S_OK, 1, true}},
         {0, 1, 2},
         {"Reset", "Next", "Next", "Next", "Next"}},
        {"a failing fetch ends it",
         {{S_OK, 1, true}, {E_FAIL, 0, false}, {S_OK, 1, true}},
         {0},
         {"Reset", "Next", "Next"}},
        {"more than one item reported ends it",
         {{S_OK, 1, true}, {S_OK, 2, true}, {S_OK, 1, true}},
         {0},
         {"Reset", "Next", "Next"}},
        {"S_OK with nothing fetched ends it", {{S_OK, 0, false}, {S_OK, 1, true}}, {}, {"Reset", "Next"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedEnumerator items(c.script);
        EXPECT_EQ(FetchAll(items), c.handedOut);
        EXPECT_EQ(items.calls, c.calls);
        EXPECT_EQ(items.References(), 1u);
    }
}

// The fake hands out a referenced enumerator for S_OK, S_FALSE and E_FAIL alike. Only S_OK must
// come back, and the final count of 1 shows the other two references were released as well.
TEST(EnumerateItemsTest, OnlySOkGivesAnEnumerator) {
    ScriptedEnumerator items({});
    for (const HRESULT result : {S_OK, S_FALSE, E_FAIL}) {
        SCOPED_TRACE(result);
        FakeShellFolder folder;
        folder.OnEnumObjects = [&](SHCONTF, IEnumIDList** out) {
            items.AddRef();
            *out = &items;
            return result;
        };
        const ComPtr<IEnumIDList> enumerator = EnumerateItems(nullptr, folder, SHCONTF_FOLDERS);
        EXPECT_EQ(enumerator.Get(), result == S_OK ? &items : nullptr);
    }
    EXPECT_EQ(items.References(), 1u);
}

// An empty list must give the parent itself. A one-item list reaches the failing bind and must
// give nothing. The final count of 1 shows the parent pointer returned for the empty list was
// released.
TEST(BindToFolderTest, EmptyListGivesTheParentAndFailureGivesNone) {
    FakeShellFolder parent;
    parent.OnBindToObject = [](void** folder) {
        *folder = nullptr;
        return E_FAIL;
    };
    PidlBytes empty = ListBytes({});
    EXPECT_EQ(BindToFolder(parent, AsList(empty)).Get(), &parent);
    PidlBytes item = ListBytes({ItemBytes({1})});
    EXPECT_FALSE(BindToFolder(parent, AsList(item)));
    EXPECT_EQ(parent.References(), 1u);
}

class RealNamespaceTest : public ComTest {
protected:
    // The in-folder parsing names of the items `folder` enumerates for `flags`.
    static std::set<std::wstring> EnumeratedNames(IShellFolder& folder, SHCONTF flags) {
        // A folder that gives no enumerator yields an empty set. Each name is the in-folder
        // parsing name, so a file comes back as its plain file name, such as "notes.txt".
        std::set<std::wstring> names;
        const ComPtr<IEnumIDList> items = EnumerateItems(nullptr, folder, flags);
        if (!items) return names;
        FetchEachItem(*items, [&](UniquePidl item) {
            EXPECT_EQ(PidlItemCount(item.Get()), 1);
            names.insert(ShellDisplayName(folder, item.Get(), SHGDN_INFOLDER | SHGDN_FORPARSING));
        });
        return names;
    }

    ComPtr<IShellFolder> BindToPath(const std::wstring& path) {
        const ComPtr<IShellFolder> desktop = DesktopFolder();
        const UniquePidl list = PathToPidl(nullptr, *desktop, path);
        // A path that does not parse is recorded as a failure but still returns null, so the
        // caller's ASSERT_TRUE stops the test.
        EXPECT_TRUE(list);
        return list ? BindToFolder(*desktop, list.Get()) : nullptr;
    }
};

// Top-level folders cover plain and non-ANSI names. The nested Inner folder must not appear at the
// top level, the hidden folder only with SHCONTF_INCLUDEHIDDEN, and the two files only with
// SHCONTF_NONFOLDERS.
TEST_F(RealNamespaceTest, EnumeratesAMadeFolder) {
    ShellTempFolder temp;
    std::set<std::wstring> folders = {L"Alpha", L"Beta"};
    folders.insert(std::begin(kUnicodeNames), std::end(kUnicodeNames));
    for (const std::wstring& name : folders) temp.MakeFolder(name);
    temp.MakeFolder(L"Alpha\\Inner");
    // Windows hides by the attribute, Wine also by the leading dot.
    temp.MakeFolder(L".Hidden", FILE_ATTRIBUTE_HIDDEN);
    temp.MakeFile(L"notes.txt", "text");
    temp.MakeFile(L"\u6f22\u5b57.icc", "text");

    const ComPtr<IShellFolder> folder = BindToPath(temp.Path());
    ASSERT_TRUE(folder);

    std::set<std::wstring> withHidden = folders;
    withHidden.insert(L".Hidden");
    EXPECT_EQ(EnumeratedNames(*folder, SHCONTF_FOLDERS), folders);
    EXPECT_EQ(EnumeratedNames(*folder, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN), withHidden);
    EXPECT_EQ(EnumeratedNames(*folder, SHCONTF_NONFOLDERS),
              (std::set<std::wstring>{L"notes.txt", L"\u6f22\u5b57.icc"}));

    const ComPtr<IShellFolder> alpha = BindToPath(temp.PathOf(L"Alpha"));
    ASSERT_TRUE(alpha);
    // Alpha's only entry is its nested folder.
    EXPECT_EQ(EnumeratedNames(*alpha, SHCONTF_FOLDERS), std::set<std::wstring>{L"Inner"});
    const ComPtr<IShellFolder> inner = BindToPath(temp.PathOf(L"Alpha\\Inner"));
    ASSERT_TRUE(inner);
    // Inner has neither folders nor files.
    EXPECT_TRUE(EnumeratedNames(*inner, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS).empty());
}

}  // namespace
