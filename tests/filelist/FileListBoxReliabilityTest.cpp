#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedFileList.h"
#include "core/ComPtr.h"
#include "shell/ProcessCounters.h"
#include "shell/ShellTestSupport.h"
#include "ui/Form.h"
#include "ui/GdiHandles.h"

namespace {

struct Counts {
    DWORD gdiObjects;
    DWORD userObjects;
    int handles;
    bool operator==(const Counts&) const = default;
};

Counts CountsNow() {
    return {GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
            OpenHandleCount()};
}

std::ostream& operator<<(std::ostream& out, const Counts& counts) {
    return out << "GDI " << counts.gdiObjects << ", user " << counts.userObjects << ", handles " << counts.handles;
}

// Every icon the shell gives a row, to see that the row destroys it.
class IconWatchingList : public ScriptedFileList {
public:
    using ScriptedFileList::ScriptedFileList;
    std::vector<HICON> given;

protected:
    std::optional<FileIcon> QueryFileIcon(const std::wstring& path) override {
        std::optional<FileIcon> icon = TQvFileListBox::QueryFileIcon(path);
        if (icon && icon->Icon) given.push_back(icon->Icon.Get());
        return icon;
    }
};

void ScrollThroughTenThousandIconRows() {
    // 10,000 rows over 80 files: under Wine the shell's icon query slows
    // down with the number of files in the folder (11 ms a row among 10,000
    // files, 2 ms among a few hundred), and the rows, not the files, matter.
    constexpr int Rows = 10000;
    constexpr int Files = 80;
    const wchar_t* const extensions[] = {L".txt", L".icc", L".bmp", L".exe", L".zip", L".html", L".png", L".dll"};
    ShellTempFolder folder;
    std::vector<std::wstring> rows;
    for (int index = 0; index < Files; ++index) {
        const std::wstring name = L"file" + std::to_wstring(100 + index) + extensions[index % 8];
        folder.MakeFile(name);
        rows.insert(rows.end(), Rows / Files, name);
    }
    TForm form{nullptr};
    // The main window's list: 321 by 636 pixels.
    auto& list = TComponent::MakeOwned<IconWatchingList>(form);
    form.SetClientSize(321, 636);
    list.SetParent(&form);
    list.SetBounds(0, 0, 321, 636);
    form.HandleNeeded();
    list.SetFolder(folder.Path());
    ASSERT_EQ(list.Count(), Files);
    list.ClearItems();
    list.SortInListOrder(rows);
    list.AppendItems(rows);
    ASSERT_EQ(list.Count(), Rows);

    RECT client;
    GetClientRect(list.Handle(), &client);
    const int pageRows = client.bottom / list.ItemHeight();
    const UniqueScreenDC screen(GetDC(nullptr));
    const UniqueMemoryDC dc(CreateCompatibleDC(screen.Get()));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    const SelectedObject selected(dc.Get(), bitmap.Get());
    const auto paintPageAt = [&](int top) {
        SendMessageW(list.Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
        SendMessageW(list.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    };
    // What the first paint of each file makes once and keeps (the system
    // image list, what the shell keeps of a type or a program it has seen)
    // is not growth.
    for (int file = 0; file < Files; ++file) paintPageAt(file * (Rows / Files));
    const Counts before = CountsNow();
    if (RunningUnderWine() && before.gdiObjects == 0) {
        std::cout << "Wine: GetGuiResources counts no GDI or user objects; handles and icons are the measure\n";
    }

    list.given.clear();
    const DWORD start = GetTickCount();
    int rowsPainted = 0;
    for (int top = 0; top < Rows; top += pageRows) {
        paintPageAt(top);
        rowsPainted += std::min(pageRows, Rows - top);
    }
    std::cout << rowsPainted << " rows painted in " << GetTickCount() - start << " ms\n";
    // One row in eight is a program's, whose icon is its own: those rows ask
    // the shell file by file and get an icon handle each time.
    EXPECT_GE(static_cast<int>(list.given.size()), rowsPainted / 8) << "every program's row asks the shell";
    int alive = 0;
    for (const HICON icon : list.given) alive += IconAlive(icon);
    EXPECT_EQ(alive, 0) << "icons left undestroyed";
    EXPECT_EQ(CountsNow(), before);
}

TEST(FileListBoxReliability, ScrollingThroughTenThousandIconRowsKeepsNothing) {
    {
        // As in the program, whose main thread runs OLE.
        const ComInitializer ole = ComInitializer::Ole();
        ASSERT_TRUE(ole.Succeeded());
        ScrollThroughTenThousandIconRows();
    }
    // Every row balanced its COM initialisation: once ours is undone, the
    // thread runs no COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(com, S_OK);
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace
