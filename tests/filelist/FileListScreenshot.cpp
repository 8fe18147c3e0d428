// Paints a file list with icons at 96 and at 192 dpi into BMP files, for a
// person to look at: FileListScreenshot OUTPUT_FOLDER.

#include <windows.h>

#include <cstdio>
#include <string>

#include "ListRendering.h"
#include "core/ComPtr.h"
#include "filelist/FileListBox.h"
#include "filelist/FileListPaths.h"
#include "shell/ShellTestSupport.h"
#include "ui/Form.h"

namespace {

// Sends the form a synthetic DPI change and then notifies the list. The suggested window rectangle
// keeps the top-left corner and scales the width and height by dpi over the form's current
// PixelsPerInch. For example, a 337-pixel-wide window at 96 becomes 674 wide at 192. MulDiv rounds
// the result instead of truncating it.
void ChangeDpi(TForm& form, TQvFileListBox& list, int dpi) {
    RECT window;
    GetWindowRect(form.Handle(), &window);
    const int scale = form.PixelsPerInch();
    RECT suggested{window.left, window.top, window.left + MulDiv(window.right - window.left, dpi, scale),
                   window.top + MulDiv(window.bottom - window.top, dpi, scale)};
    // SendMessageW is synchronous, so the form has handled the new DPI before the list gets its
    // message. The DPI goes into both halves of wParam, one for each axis.
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    SendMessageW(list.Handle(), 0x02E3, 0, 0);
}

// Renders the list's client area through WM_PRINT and writes it as a BMP. It reports the outcome
// on stdout on success or stderr on failure, and returns that outcome.
bool Save(TQvFileListBox& list, const std::wstring& path) {
    const bool saved = ListRendering(list).SaveBmp(path);
    std::fwprintf(saved ? stdout : stderr, L"%ls %ls\n", saved ? L"wrote" : L"cannot write", path.c_str());
    return saved;
}

}  // namespace

// Returns 2 on bad usage, 1 if any of the three images could not be written, and 0 otherwise.
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: FileListScreenshot OUTPUT_FOLDER\n");
        return 2;
    }
    const std::wstring output = WithTrailingSeparator(argv[1]);
    // Kept alive for the whole run, so COM stays initialized while the shell supplies icons for
    // the list.
    const ComInitializer ole = ComInitializer::Ole();
    ShellTempFolder folder;
    // A mix of file types, so the rows show different icons. The two long names are wider than the
    // list and show how a row copes with overflow.
    for (const wchar_t* name :
         {L"AdobeRGB1998.icc", L"sRGB Color Space Profile.icc", L"notes.txt", L"photo.bmp", L"setup.exe",
          L"archive.zip", L"page.html", L"a rather long profile name that cannot fit into the row.icc",
          L"an even longer profile name that does not fit into the row at all.icc"}) {
        folder.MakeFile(name, "content");
    }
    folder.MakeFolder(L"Sub folder");

    TForm form{nullptr};
    auto& list = TComponent::MakeOwned<TQvFileListBox>(form);
    form.SetClientSize(321, 240);
    list.SetParent(&form);
    list.SetBounds(0, 0, 321, 240);
    list.SetShowFolders(true);
    form.HandleNeeded();
    list.SetFolder(folder.Path());
    // Selecting a row lets the screenshots show the selected look as well.
    list.SetSelectedFilename(L"notes.txt");

    bool saved = Save(list, output + L"filelist-96dpi.bmp");
    EnableWindow(list.Handle(), FALSE);
    // Save comes before && so that each image is still attempted after an earlier failure, while
    // saved records whether any write failed.
    saved = Save(list, output + L"filelist-96dpi-disabled.bmp") && saved;
    // Re-enabled before the DPI change, so the 192-dpi image shows the enabled list.
    EnableWindow(list.Handle(), TRUE);
    ChangeDpi(form, list, 192);
    saved = Save(list, output + L"filelist-192dpi.bmp") && saved;
    return saved ? 0 : 1;
}
