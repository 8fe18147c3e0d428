/*
 * Drives a ScriptedFileList inside a real form and checks, through pixels and recorded calls, how
 * the file list box sizes its images to the DPI, draws rows, reacts to mouse buttons and picks a
 * popup menu. DrawForm builds the form, sizes the list and points it at a temporary folder. Tests
 * then change settings and read pixels through ListRendering, whose Ink gives the box of
 * non-background pixels in a rectangle. The scripted list records thumbnail, icon and menu
 * requests, and lets a test replace the icon and thumbnail lookups. Helpers near the end make tens
 * of thousands of files and close a real shell menu from a timer.
 */
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "ListRendering.h"
#include "ScriptedFileList.h"
#include "core/GlobalSettings.h"
#include "core/QvException.h"
#include "core/WinHandles.h"
#include "shell/ShellTestSupport.h"
#include "ui/Form.h"
#include "ui/ListBoxClick.h"
#include "ui/MessagePump.h"
#include "ui/PopupMenu.h"

namespace {

// Read once, at static initialisation; it is the default background for Ink checks.
const COLORREF Window = GetSysColor(COLOR_WINDOW);

// A form with a file list of the main window's width on a folder of its own.
struct DrawForm {
    ShellTempFolder folder;
    TForm form{nullptr};
    // Members initialise in declaration order, so the form exists before the list it owns is made.
    ScriptedFileList& list = TComponent::MakeOwned<ScriptedFileList>(form);
    // Counts OnSelectionChange calls; tests reset it before the action they measure.
    int selectionChanges = 0;

    explicit DrawForm(const std::vector<std::wstring>& files = {}, int width = 321, int height = 300) {
        for (const std::wstring& name : files) folder.MakeFile(name, "content");
        form.SetClientSize(width, height);
        list.SetParent(&form);
        list.SetBounds(0, 0, width, height);
        list.OnSelectionChange = [this](TComponent&) { ++selectionChanges; };
        // The window handles are created before SetFolder fills the list.
        form.HandleNeeded();
        list.SetFolder(folder.Path());
    }

    // What the system sends when the form moves to a screen of `dpi`.
    void ChangeDpi(int dpi) {
        RECT window;
        GetWindowRect(form.Handle(), &window);
        // The suggested rectangle scales the window's size by dpi / current dpi. For example, a
        // window 400 pixels wide at 96 going to 192 is suggested at 800.
        const int scale = form.PixelsPerInch();
        RECT suggested{window.left, window.top, window.left + MulDiv(window.right - window.left, dpi, scale),
                       window.top + MulDiv(window.bottom - window.top, dpi, scale)};
        SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        // Windows then sends WM_DPICHANGED_AFTERPARENT to the list, Wine
        // never: the form's scaling alone must do.
    }

    RECT Row(int index) const { return list.ItemRect(index); }
};

// The font's character cell, as rows without icons are sized.
int FontCellHeight(const TQvFileListBox& list) {
    const UniqueScreenDC screen(GetDC(nullptr));
    const SelectedObject font(screen.Get(), list.Font().Handle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen.Get(), &metrics);
    // Ascent plus descent gives the cell height, without external leading.
    return metrics.tmAscent + metrics.tmDescent;
}

// The ink of a row's image column (left of the text) and of its text column.
struct RowInk {
    InkBounds image;
    InkBounds text;
};

// Splits the row at textFrom pixels from its left edge. For a row starting at x 0 with textFrom
// 19, the image column covers x 0 to 18.
RowInk InkOfRow(const ListRendering& rendering, const RECT& row, int textFrom, COLORREF background = Window) {
    return {rendering.Ink({row.left, row.top, row.left + textFrom, row.bottom}, background),
            rendering.Ink({row.left + textFrom, row.top, row.right, row.bottom}, background)};
}

// Every pixel gets the one colour, so any sample inside a drawn thumbnail shows it exactly.
QvBitmap SolidImage(int width, int height, QvPixel colour) {
    QvBitmap image;
    image.Allocate(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.At(x, y) = colour;
    }
    return image;
}

TEST(FileListBoxDraw, ImageListAndRowHeightFollowTheSettingsAndTheScale) {
    struct Case {
        const char* name;
        bool icons;
        bool thumbnails;
        TQvIconSize size;
        int dpi;
        int imageSize;  // 0: the font alone decides
    };
    const Case cases[] = {
        {"icons and thumbnails off", false, false, TQvIconSize::icoSmall, 96, 0},
        {"small icons", true, false, TQvIconSize::icoSmall, 96, 16},
        {"large icons", true, false, TQvIconSize::icoLarge, 96, 32},
        {"extra large icons", true, false, TQvIconSize::icoExtraLarge, 96, 48},
        {"thumbnails alone make room too", false, true, TQvIconSize::icoSmall, 96, 16},
        {"off at 200 %", false, false, TQvIconSize::icoSmall, 192, 0},
        {"small icons at 200 % are 32 pixels", true, false, TQvIconSize::icoSmall, 192, 32},
        {"large icons at 200 %", true, false, TQvIconSize::icoLarge, 192, 32},
        {"extra large icons at 200 %", true, false, TQvIconSize::icoExtraLarge, 192, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawForm f;
        if (c.dpi != 96) f.ChangeDpi(c.dpi);
        f.list.SetShowIcons(c.icons);
        f.list.SetShowThumbnails(c.thumbnails);
        f.list.SetIconSize(c.size);
        const int fontCell = FontCellHeight(f.list);
        // Row height is the larger of the font cell and image size + 1, plus 5. With a font cell
        // of 16 and 16-pixel icons, that is max(16, 17) + 5 = 22.
        EXPECT_EQ(f.list.ItemHeight(), std::max(fontCell, c.imageSize + 1) + 5);
        if (c.imageSize > 0) {
            // BkColor CLR_NONE means the image list draws without a filled background.
            ASSERT_NE(f.list.ImageList(), nullptr);
            EXPECT_EQ(f.list.ImageList()->Width(), c.imageSize);
            EXPECT_EQ(f.list.ImageList()->BkColor(), CLR_NONE);
        }
        // Spacing 0 removes exactly the 5 extra pixels, which shows that they are the default
        // spacing.
        f.list.SetSpacing(0);
        EXPECT_EQ(f.list.ItemHeight(), std::max(fontCell, c.imageSize + 1));
    }
}

TEST(FileListBoxDraw, AResolutionChangeAfterTheParentUpdatesTheImageList) {
    DrawForm f;
    f.ChangeDpi(192);
    ASSERT_EQ(f.list.ImageList()->Width(), 32);
    // With scaling switched off library-wide the control counts as 96 dpi.
    SetDPIScaling(qvdsDisabledInternalEx);
    // The raw message goes straight to the list with zero parameters while scaling is off, so the
    // list recomputes its image list at 96 dpi.
    SendMessageW(f.list.Handle(), 0x02E3, 0, 0);
    // Restored before the checks so the library-wide setting does not leak into later tests.
    SetDPIScaling(qvdsEnabled);
    EXPECT_EQ(f.list.ImageList()->Width(), 16);
    // The font stays as the form scaled it.
    EXPECT_EQ(f.list.ItemHeight(), std::max(FontCellHeight(f.list), 16 + 1) + 5);
}

TEST(FileListBoxDraw, RowsShowTheIconOrTheThumbnailBeforeTheName) {
    // Default settings: 16-pixel icons in rows of 22, the icon 2 pixels and
    // the text 21 pixels from the left.
    DrawForm f({L"notes.txt", L"photo.bmp"});
    // Only paths containing "photo" get a thumbnail: a 98 by 98 opaque red image.
    f.list.thumbnailOf = [](const std::wstring& path, QvBitmap& image) {
        if (path.find(L"photo") == std::wstring::npos) return false;
        image = SolidImage(98, 98, {255, 0, 0, 255});
        return true;
    };
    struct Case {
        const char* name;
        bool thumbnails;
        bool thumbnailGiven;
        int row;
        bool thumbnailAsked;
        bool red;  // the thumbnail rather than an icon
    };
    const Case cases[] = {
        {"a file's icon", false, true, 0, false, false},
        {"an image's icon while thumbnails are off", false, true, 1, false, false},
        {"a non-image with thumbnails on shows its icon", true, true, 0, false, false},
        {"an image with thumbnails on", true, true, 1, true, true},
        {"an image whose thumbnail the shell cannot give", true, false, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.list.SetShowThumbnails(c.thumbnails);
        // The failing lookup stays in place for later cases; this case is last in the table, so
        // earlier cases keep the red thumbnail.
        if (!c.thumbnailGiven) f.list.thumbnailOf = [](const std::wstring&, QvBitmap&) { return false; };
        f.list.thumbnailRequests.clear();
        f.list.iconRequests.clear();
        f.list.typeIconRequests.clear();
        // A refill forgets the icons of types, so the row asks again.
        f.list.Update();
        const ListRendering rendering(f.list);
        const RECT row = f.Row(c.row);
        ASSERT_EQ(row.bottom - row.top, 22);
        // Column split 19: the icon lies left of it and the name right of it.
        const RowInk ink = InkOfRow(rendering, row, 19);

        ASSERT_FALSE(ink.image.Empty());
        EXPECT_GE(ink.image.left, 2);
        // A 16-pixel image at (2, 3) in a 22-pixel row fits x 2 to 17 and y 3 to 18; (22 - 16) / 2
        // = 3 centres it vertically.
        EXPECT_LE(ink.image.right, 2 + 15);
        EXPECT_GE(ink.image.top, row.top + 3);
        EXPECT_LE(ink.image.bottom, row.top + 3 + 15);
        ASSERT_FALSE(ink.text.Empty());
        EXPECT_GE(ink.text.left, 21);
        EXPECT_LE(ink.text.left, 23);

        const std::wstring path = f.list.Filenames(c.row);
        const bool asked = std::any_of(f.list.thumbnailRequests.begin(), f.list.thumbnailRequests.end(),
                                       [&](const auto& request) { return request.path == path; });
        EXPECT_EQ(asked, c.thumbnailAsked);
        // Every request asks for 98 by 98 with keep32, whichever row asked.
        for (const auto& request : f.list.thumbnailRequests) {
            EXPECT_EQ(request.width, 98);
            EXPECT_EQ(request.height, 98);
            EXPECT_TRUE(request.keep32);
        }
        // Samples the centre of the image cell; it is red only when the thumbnail replaced the
        // icon.
        EXPECT_EQ(rendering.Pixel(2 + 8, row.top + 3 + 8) == RGB(255, 0, 0), c.red);
        if (c.red) {
            // The two opposite corners show that the 98-pixel thumbnail was scaled to fill the
            // whole 16 by 16 cell.
            EXPECT_EQ(rendering.Pixel(2, row.top + 3), RGB(255, 0, 0));
            EXPECT_EQ(rendering.Pixel(2 + 15, row.top + 3 + 15), RGB(255, 0, 0));
            // A drawn thumbnail means no icon lookup was made for that path.
            EXPECT_EQ(std::count(f.list.iconRequests.begin(), f.list.iconRequests.end(), path), 0);
            EXPECT_EQ(std::count(f.list.typeIconRequests.begin(), f.list.typeIconRequests.end(), path), 0);
        } else {
            // Otherwise the row made at least one per-file or per-type icon lookup for that path.
            EXPECT_GE(std::count(f.list.iconRequests.begin(), f.list.iconRequests.end(), path) +
                          std::count(f.list.typeIconRequests.begin(), f.list.typeIconRequests.end(), path),
                      1);
        }
    }
}

TEST(FileListBoxDraw, ALongNameIsCutToTheRowOnlyBesideAnIcon) {
    // Far wider than a 160-pixel list can show.
    const std::wstring longName = L"a rather long profile name that cannot fit into the row at all.icc";
    DrawForm f({longName}, 160);
    const int clientWidth = ListRendering(f.list).Width();
    struct Case {
        bool icons;
        int textFrom;
    };
    // The icon layout splits at 19; the text layout has no image column, so the whole row is text.
    for (const Case c : {Case{true, 19}, Case{false, 0}}) {
        SCOPED_TRACE(c.icons ? "icon layout" : "text layout");
        f.list.SetShowIcons(c.icons);
        const ListRendering rendering(f.list);
        const RowInk ink = InkOfRow(rendering, f.Row(0), c.textFrom);
        ASSERT_FALSE(ink.text.Empty());
        if (c.icons) {
            // Cut to the room right of the icon, 4 pixels short of the edge,
            // and not much shorter ("..." takes the rest).
            EXPECT_LE(ink.text.right, clientWidth - 1 - 4);
            EXPECT_GE(ink.text.right, clientWidth - 1 - 4 - 20);
        } else {
            EXPECT_EQ(ink.text.left, 4);
            EXPECT_EQ(ink.text.right, clientWidth - 1) << "the whole name runs past the edge";
        }
    }
}

// An icon of our own, to see whether the list destroys it.
FileIcon OwnIcon(int index) {
    FileIcon icon;
    icon.Index = index;
    // CopyIcon makes a separate icon, so IconAlive can later tell whether the list destroyed this
    // one.
    icon.Icon.Reset(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
    return icon;
}

TEST(FileListBoxDraw, ARowThatCannotBeDrawnInFullShowsItsText) {
    DrawForm f({L"notes.txt"});
    const std::wstring path = f.folder.PathOf(L"notes.txt");
    struct Case {
        const char* name;
        std::function<std::optional<FileIcon>()> query;
        bool iconDrawn;  // else the text layout: the name alone, 4 pixels from the left
    };
    // An empty result still draws icon 0 of the system list. A negative index, index 1048576 (1 <<
    // 20) and a throwing query all fall back to the text layout.
    const Case cases[] = {
        {"the shell's own icon", [] { return OwnIcon(0); }, true},
        {"no icon found: icon 0 of the system list", [] { return std::optional<FileIcon>(); }, true},
        {"an icon index below 0", [] { return OwnIcon(-1); }, false},
        {"an index the image list cannot draw", [] { return OwnIcon(1 << 20); }, false},
        {"a failing shell query", []() -> std::optional<FileIcon> { throw EQvException(L"shell failed"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HICON> given;
        // Starting at E_FAIL means that a lookup which never ran fails the S_FALSE check below.
        HRESULT comInRow = E_FAIL;
        f.list.iconOf = [&](const std::wstring&) {
            // The row has initialised COM already: this only counts up.
            comInRow = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            // S_FALSE counts as success, so this call balances the increment.
            if (SUCCEEDED(comInRow)) CoUninitialize();
            std::optional<FileIcon> icon = c.query();
            if (icon && icon->Icon) given.push_back(icon->Icon.Get());
            return icon;
        };
        const ListRendering rendering(f.list);
        const RECT row = f.Row(0);
        if (c.iconDrawn) {
            const RowInk ink = InkOfRow(rendering, row, 19);
            EXPECT_FALSE(ink.image.Empty());
            ASSERT_FALSE(ink.text.Empty());
            EXPECT_GE(ink.text.left, 21);
            EXPECT_LE(ink.text.left, 23);
        } else {
            const InkBounds ink = rendering.Ink(row, Window);
            ASSERT_FALSE(ink.Empty());
            EXPECT_GE(ink.left, 4);
            EXPECT_LE(ink.left, 6);
        }

        // S_FALSE means COM was already initialised on the thread when the lookup ran.
        EXPECT_EQ(comInRow, S_FALSE);
        for (const HICON icon : given) EXPECT_FALSE(IconAlive(icon)) << "the row destroys the icon it was given";
        // Every row uninitialised what it initialised.
        const HRESULT comAfter = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // S_OK is only returned when the thread holds no COM initialisation at all, so nothing
        // from the row is left over.
        EXPECT_EQ(comAfter, S_OK);
        if (SUCCEEDED(comAfter)) CoUninitialize();
    }
}

// Equal red, green and blue; white and black count as grey too.
bool IsGrey(COLORREF pixel) { return GetRValue(pixel) == GetGValue(pixel) && GetGValue(pixel) == GetBValue(pixel); }

TEST(FileListBoxDraw, ADisabledListGreysItsTextAndIcons) {
    DrawForm f({L"notes.txt"});
    {
        // The icon has colour while the list is enabled.
        const ListRendering enabled(f.list);
        const RECT row = f.Row(0);
        bool coloured = false;
        for (int y = row.top; y < row.bottom; ++y) {
            // Scans the image column for any coloured pixel. Without one, the greying check below
            // would prove nothing, hence the ASSERT.
            for (int x = 0; x < 19; ++x) coloured = coloured || !IsGrey(enabled.Pixel(x, y));
        }
        ASSERT_TRUE(coloured) << "the test needs a coloured icon";
    }
    EnableWindow(f.list.Handle(), FALSE);
    const ListRendering rendering(f.list);
    const RECT row = f.Row(0);
    bool greyText = false;
    for (int y = row.top; y < row.bottom; ++y) {
        for (int x = 21; x < rendering.Width(); ++x) {
            const COLORREF pixel = rendering.Pixel(x, y);
            // Right of the icon, at least one pixel has the grey text colour and none has the
            // normal text colour.
            greyText = greyText || pixel == GetSysColor(COLOR_GRAYTEXT);
            EXPECT_NE(pixel, GetSysColor(COLOR_WINDOWTEXT)) << x << "," << y;
        }
    }
    EXPECT_TRUE(greyText);
    const InkBounds icon = rendering.Ink({0, row.top, 19, row.bottom}, Window);
    ASSERT_FALSE(icon.Empty());
    // The loops use <=, so the ink bounds are inclusive; every pixel inside the icon's box must be
    // grey.
    for (int y = icon.top; y <= icon.bottom; ++y) {
        for (int x = icon.left; x <= icon.right; ++x) {
            EXPECT_TRUE(IsGrey(rendering.Pixel(x, y))) << "not grey at " << x << "," << y;
        }
    }
}

TEST(FileListBoxDraw, AFocusRectangleShowsOnlyInAMultipleSelectionOfOtherThanOneItem) {
    struct Case {
        const char* name;
        bool multiSelect;
        std::vector<int> selected;
        bool visible;
    };
    const Case cases[] = {
        {"single selection, focused row selected", false, {1}, false},
        {"single selection, nothing selected", false, {}, false},
        {"multiple selection, one item", true, {1}, false},
        {"multiple selection, two items", true, {0, 1}, true},
        {"multiple selection, none", true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawForm f({L"a.txt", L"b.txt"});
        f.list.SetMultiSelect(c.multiSelect);
        for (const int index : c.selected) f.list.SetSelected(index, true);
        // Whether row 1 is selected decides ODS_SELECTED and the expected background colour.
        const bool rowSelected = std::count(c.selected.begin(), c.selected.end(), 1) > 0;

        // The row as the list box asks for it when it has the focus.
        const RECT row = f.Row(1);
        // The DIB spans from the origin to the row's far corner, so the row's own coordinates can
        // be drawn into it unchanged.
        TestDib dib(row.right, row.bottom, 32);
        const UniqueScreenDC screen(GetDC(nullptr));
        const UniqueMemoryDC dc(CreateCompatibleDC(screen.Get()));
        const SelectedObject selected(dc.Get(), dib.Bitmap.Get());
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTBOX;
        item.itemID = 1;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ODS_FOCUS | (rowSelected ? ODS_SELECTED : 0);
        item.hwndItem = f.list.Handle();
        item.hDC = dc.Get();
        item.rcItem = row;
        // The owner-draw request goes straight to the list as a reflected WM_DRAWITEM. ODS_FOCUS
        // is set in every case, so only the selection mode and count decide the outcome.
        f.list.Perform(ReflectedMessage(WM_DRAWITEM), 0, reinterpret_cast<LPARAM>(&item));
        // Flushes pending GDI drawing before the DIB's bits are read.
        GdiFlush();

        // Nothing else is drawn on the row's top line.
        const COLORREF background = GetSysColor(rowSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        int marked = 0;
        for (int x = row.left; x < row.right; ++x) {
            // DIB bytes are in blue, green, red order, so pixel[2] is red.
            const std::uint8_t* pixel = dib.Pixel(x, row.top, 4);
            marked += RGB(pixel[2], pixel[1], pixel[0]) != background;
        }
        // Any top-line pixel that differs from the background counts as the focus rectangle. It
        // should appear only with multiple selection and zero or two selected items.
        EXPECT_EQ(marked > 0, c.visible) << marked << " pixels";
    }
}

// A press and release of the right button in the middle of `row` (or below
// the last row for -1).
void RightClick(TQvFileListBox& list, int row) {
    // For -1, the click lands 10 pixels below the last row's rectangle.
    const RECT rect = row >= 0 ? list.ItemRect(row) : list.ItemRect(list.Count() - 1);
    const int y = row >= 0 ? (rect.top + rect.bottom) / 2 : rect.bottom + 10;
    const LPARAM at = MAKELPARAM(30, y);
    SendMessageW(list.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageW(list.Handle(), WM_RBUTTONUP, 0, at);
}

std::vector<int> SelectedRows(const TQvFileListBox& list) {
    std::vector<int> rows;
    for (int index = 0; index < list.Count(); ++index) {
        if (list.Selected(index)) rows.push_back(index);
    }
    return rows;
}

TEST(FileListBoxDraw, ARightClickSelectsTheItemAloneWithoutAnEvent) {
    struct Case {
        const char* name;
        bool multiSelect;
        std::vector<int> before;
        int clicked;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"single: another item", false, {0}, 2, {2}},
        {"single: the selected item", false, {0}, 0, {0}},
        {"single: below the last row", false, {0}, -1, {0}},
        {"multiple: an unselected item", true, {0, 2}, 1, {1}},
        {"multiple: a selected item keeps the selection", true, {0, 2}, 2, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawForm f({L"a.txt", L"b.txt", L"c.txt"});
        f.list.SetMultiSelect(c.multiSelect);
        for (const int index : c.before) f.list.SetSelected(index, true);
        // The last preselected index becomes the item index before the click.
        f.list.SetItemIndex(c.before.back());
        f.selectionChanges = 0;
        RightClick(f.list, c.clicked);
        EXPECT_EQ(SelectedRows(f.list), c.after);
        // The right click changes the selection without raising OnSelectionChange.
        EXPECT_EQ(f.selectionChanges, 0);
        EXPECT_TRUE(f.list.menuCalls.empty()) << "PopupMenuUseSystem is off by default";
    }

    // The next click reports the selection that the right click made.
    DrawForm f({L"a.txt", L"b.txt"});
    RightClick(f.list, 1);
    EXPECT_EQ(f.list.SelectedFilename(), f.folder.PathOf(L"b.txt"));
    EXPECT_EQ(f.selectionChanges, 0);
    // A left click on row 1, already selected by the right click, raises exactly one change event.
    ClickListRow(f.list, 1);
    EXPECT_EQ(f.selectionChanges, 1);
}

TEST(FileListBoxDraw, MouseButtonsRaiseOnMouseDownAndOnMouseUpBeforeTheListsOwnWork) {
    DrawForm f({L"a.txt", L"b.txt"});
    f.list.SetPopupMenuUseSystem(true);
    struct Event {
        bool down;
        TMouseButton button;
        TShiftState shift;
        POINT at;
        int itemIndex;
        std::size_t menus;
    };
    std::vector<Event> events;
    const auto record = [&](bool down) {
        // Each handler captures down by value and the rest by reference. It records ItemIndex and
        // the number of menu calls at the moment it runs, which shows where in the sequence the
        // event fired.
        return [&, down](TComponent& sender, TMouseButton button, TShiftState shift, int x, int y) {
            EXPECT_EQ(&sender, &f.list);
            // The shift state is masked to the three flags the checks compare.
            events.push_back({down,
                              button,
                              shift & (ssShift | ssLeft | ssRight),
                              {x, y},
                              f.list.ItemIndex(),
                              f.list.menuCalls.size()});
        };
    };
    f.list.OnMouseDown = record(true);
    f.list.OnMouseUp = record(false);

    const RECT row = f.Row(1);
    const POINT at{30, (row.top + row.bottom) / 2};
    SendMessageW(f.list.Handle(), WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(at.x, at.y));
    SendMessageW(f.list.Handle(), WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(events.size(), 2u);
    // Raised before the right button's selection and before its menu.
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[0].button, TMouseButton::mbRight);
    EXPECT_EQ(events[0].shift, ssRight | ssShift);
    EXPECT_EQ(events[0].at.x, at.x);
    EXPECT_EQ(events[0].at.y, at.y);
    // No item was selected yet, so -1 shows the handler ran before the right button selected row
    // 1.
    EXPECT_EQ(events[0].itemIndex, -1);
    EXPECT_FALSE(events[1].down);
    EXPECT_EQ(events[1].button, TMouseButton::mbRight);
    EXPECT_EQ(events[1].shift, ssShift);
    EXPECT_EQ(events[1].itemIndex, 1);
    // No menu yet in the up event, but one afterwards: OnMouseUp runs before the menu is shown.
    EXPECT_EQ(events[1].menus, 0u);
    EXPECT_EQ(f.list.menuCalls.size(), 1u);

    events.clear();
    ClickListRow(f.list, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[0].button, TMouseButton::mbLeft);
    EXPECT_EQ(events[0].shift, ssLeft);
    EXPECT_FALSE(events[1].down);
    EXPECT_EQ(events[1].button, TMouseButton::mbLeft);
    // A left click shows no menu.
    EXPECT_EQ(f.list.menuCalls.size(), 1u);
}

// The folder's path on the Linux side, when the program runs under Wine.
std::optional<std::string> UnixPathOf(const std::wstring& path) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    // When kernel32 has no such export, the function returns nullopt and callers make files the
    // Windows way.
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName) return std::nullopt;
    char* name = unixFileName(path.c_str());
    if (!name) return std::nullopt;
    std::string result = name;
    // The returned buffer is copied, then freed on the process heap.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Runs `script` with sh in the folder whose Linux path is `unixFolder`, and
// waits for its end. Wine runs a program that is not a Windows one directly
// but gives no handle to wait on: the script leaves a mark beside the folder.
void RunInFolderOnLinuxSide(const std::wstring& folder, const std::string& unixFolder, const std::string& script) {
    // cd into the folder and run the script; only if both succeed is "<folder>.done" touched
    // beside the folder.
    std::string command = "sh -c \"cd '" + unixFolder + "' && " + script + " && touch '" + unixFolder + ".done'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA("Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    const UniqueHandle thread(process.hThread);
    const UniqueHandle child(process.hProcess);
    const std::wstring mark = folder + L".done";
    // Pumps messages for up to 60000 ms until the mark appears, then deletes it so the next
    // script's wait starts fresh.
    ASSERT_TRUE(PumpMessagesUntil([&] { return GetFileAttributesW(mark.c_str()) != INVALID_FILE_ATTRIBUTES; }, 60000));
    DeleteFileW(mark.c_str());
}

// Empty files named f00000.icc to f<count - 1>.icc in a folder, for one
// scope. Under Wine they are made and removed on the Linux side: Wine looks
// for a new name in every letter case before it makes a file, so that tens
// of thousands of them take minutes.
class NumberedFiles {
public:
    // fUnixFolder is initialised from fFolder, which works only because fFolder is declared first.
    NumberedFiles(const ShellTempFolder& folder, int count) : fFolder(folder.Path()), fUnixFolder(UnixPathOf(fFolder)) {
        if (fUnixFolder) {
            RunInFolderOnLinuxSide(fFolder, *fUnixFolder,
                                   "seq -f f%05g.icc 0 " + std::to_string(count - 1) + " | xargs touch");
            return;
        }
        for (int index = 0; index < count; ++index) {
            wchar_t name[16];
            swprintf(name, 16, L"f%05d.icc", index);
            // CREATE_NEW fails if the file already exists, and the EXPECT reports that index.
            const UniqueFileHandle file(CreateFileW(folder.PathOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr));
            EXPECT_TRUE(file) << "cannot make " << index;
        }
    }
    ~NumberedFiles() {
        // Files are removed only on the Linux side; when made the Windows way, nothing is removed
        // here.
        if (fUnixFolder) RunInFolderOnLinuxSide(fFolder, *fUnixFolder, "find . -name 'f*.icc' -delete");
    }
    NumberedFiles(const NumberedFiles&) = delete;
    NumberedFiles& operator=(const NumberedFiles&) = delete;

private:
    std::wstring fFolder;
    std::optional<std::string> fUnixFolder;
};

TEST(FileListBoxDraw, ARightClickPastRow65535TakesTheFileUnderTheMouse) {
    // 70000 rows go past 65535, the largest 16-bit number, so the last index, 69999, does not fit
    // in 16 bits.
    constexpr int count = 70000;
    DrawForm f;
    const NumberedFiles files(f.folder, count);
    f.list.SetPopupMenuUseSystem(true);
    f.list.Update();
    ASSERT_EQ(f.list.Count(), count);
    // Scrolls the last row into view so RightClick can reach it.
    SendMessageW(f.list.Handle(), LB_SETTOPINDEX, count - 1, 0);

    RightClick(f.list, count - 1);
    ASSERT_EQ(f.list.menuCalls.size(), 1u);
    EXPECT_EQ(f.list.menuCalls[0].paths, (std::vector<std::wstring>{f.folder.PathOf(L"f69999.icc")}));
    EXPECT_EQ(f.list.SelectedFilename(), f.folder.PathOf(L"f69999.icc"));

    // Below the last row, and outside the rows' width, there is no file.
    EXPECT_EQ(f.list.ItemAtPos({30, f.Row(count - 1).bottom + 2}), -1);
    // x -5 lies left of the rows.
    EXPECT_EQ(f.list.ItemAtPos({-5, f.Row(count - 1).top + 2}), -1);
    EXPECT_EQ(f.list.ItemAtPos({30, f.Row(count - 1).top + 2}), count - 1);
}

TEST(FileListBoxDraw, ReleasingTheRightButtonShowsTheShellMenuOfTheSelectedFiles) {
    DrawForm f({L"a.txt", L"b.icc", L"c.txt"});
    f.list.SetPopupMenuUseSystem(true);
    f.list.SetMultiSelect(true);
    f.list.SetSelected(0, true);
    f.list.SetSelected(2, true);
    RightClick(f.list, 2);
    ASSERT_EQ(f.list.menuCalls.size(), 1u);
    const ScriptedFileList::MenuCall& call = f.list.menuCalls[0];
    // The menu gets the selected files in list order (a and c), at the click point in client
    // coordinates, with the CMF_EXPLORE flag.
    EXPECT_EQ(call.paths, (std::vector<std::wstring>{f.folder.PathOf(L"a.txt"), f.folder.PathOf(L"c.txt")}));
    EXPECT_EQ(call.x, 30);
    const RECT row = f.Row(2);
    EXPECT_EQ(call.y, (row.top + row.bottom) / 2);
    EXPECT_EQ(call.flags, static_cast<UINT>(CMF_EXPLORE));

    // An unselected item is selected first, and the menu is its own.
    RightClick(f.list, 1);
    ASSERT_EQ(f.list.menuCalls.size(), 2u);
    EXPECT_EQ(f.list.menuCalls[1].paths, (std::vector<std::wstring>{f.folder.PathOf(L"b.icc")}));
}

// A popup menu that notes where it was asked to pop up instead of showing itself.
class RecordingPopupMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    // Positions as passed to Popup, in screen coordinates.
    std::vector<POINT> popups;
    std::vector<TComponent*> components;

    // Records the position and PopupComponent instead of showing the menu.
    void Popup(int X, int Y) override {
        popups.push_back({X, Y});
        components.push_back(PopupComponent());
    }
};

TEST(FileListBoxDraw, AnAssignedPopupMenuTakesTheShellMenusPlace) {
    for (const bool useSystem : {false, true}) {
        SCOPED_TRACE(useSystem ? "PopupMenuUseSystem on" : "PopupMenuUseSystem off");
        DrawForm f({L"a.txt", L"b.txt"});
        auto& menu = TComponent::MakeOwned<RecordingPopupMenu>(f.form);
        f.list.SetPopupMenuUseSystem(useSystem);
        f.list.SetPopupMenu(&menu);
        RightClick(f.list, 1);
        // In both modes the assigned menu wins, and no shell menu is asked for.
        EXPECT_TRUE(f.list.menuCalls.empty());
        ASSERT_EQ(menu.popups.size(), 1u);
        const RECT row = f.Row(1);
        POINT expected{30, (row.top + row.bottom) / 2};
        // Popup gets screen coordinates, so the client click point is converted before comparing.
        ClientToScreen(f.list.Handle(), &expected);
        EXPECT_EQ(menu.popups[0].x, expected.x);
        EXPECT_EQ(menu.popups[0].y, expected.y);
        EXPECT_EQ(menu.components[0], &f.list);
    }
}

TEST(FileListBoxDraw, ADestroyedPopupMenuGivesTheShellMenuBack) {
    DrawForm f({L"a.txt"});
    f.list.SetPopupMenuUseSystem(true);
    auto& menu = TComponent::MakeOwned<RecordingPopupMenu>(f.form);
    f.list.SetPopupMenu(&menu);
    f.form.DestroyComponent(menu);
    // Destroying the menu through the form clears the list's reference, so the next right click
    // falls back to the shell menu.
    EXPECT_EQ(f.list.PopupMenu(), nullptr);
    RightClick(f.list, 0);
    EXPECT_EQ(f.list.menuCalls.size(), 1u);
}

// Ends the first visible popup menu from a thread timer, noting that it was shown.
bool gMenuSeen = false;
// A thread timer callback gets no context pointer, so it reports through the global flag.
void CALLBACK EndVisibleMenu(HWND, UINT, UINT_PTR, DWORD) {
    // Finds the first top-level window of that class; until one is visible, a tick does nothing.
    const HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    gMenuSeen = true;
    // EndMenu closes the menu, so the modal loop inside RightClick returns.
    EndMenu();
}

TEST(FileListBoxDraw, TheShellMenuReallyOpensForTheClickedFile) {
    // Apartment COM is held for the test's scope while the real shell menu is built.
    const ComInitializer com = ComInitializer::Apartment();
    DrawForm f({L"a.txt"});
    f.list.SetPopupMenuUseSystem(true);
    // With showRealMenu set, the menu is actually shown, as the seen flag checks.
    f.list.showRealMenu = true;
    gMenuSeen = false;
    // A thread timer (null window) every 50 ms; its messages are delivered by the menu's modal
    // loop while RightClick blocks.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, EndVisibleMenu);
    RightClick(f.list, 0);
    // Killed once RightClick returns, after the menu has closed.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gMenuSeen);
    EXPECT_EQ(f.list.SelectedFilename(), f.folder.PathOf(L"a.txt"));
}

}  // namespace
