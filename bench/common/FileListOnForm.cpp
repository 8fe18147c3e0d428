/*
 * Sets up a file list on a form whose window is made but never shown. TimeRefill points the list
 * at a folder, times only the re-read, and checks the item count. CountFilesAsTheListWalks walks
 * the folder with TQvDirContent alone, for comparison.
 */
#include "bench/common/FileListOnForm.h"

#include <stdexcept>

#include "bench/common/Stopwatch.h"
#include "filelist/DirContent.h"

// fForm is declared before fList, so the form exists when the list is made with it as owner.
FileListOnForm::FileListOnForm() : fList(TComponent::MakeOwned<TQvFileListBox>(fForm)) {
    fForm.SetClientSize(320, 640);
    fList.SetFileTypes(TQvFolderFileTypes::qvfCustom);
    fList.SetFileTypesMask(L"*.icc");
    fList.SetParent(&fForm);
    fList.SetBounds(0, 0, 320, 640);
    // Creates the form's window without showing it.
    fForm.HandleNeeded();
}

double FileListOnForm::TimeRefill(const std::wstring& folder, int expectedItems) {
    fList.SetFolder(folder);
    // Only Update is timed; the read that SetFolder starts stays outside.
    const double seconds = Stopwatch::Time([&] { fList.Update(); });
    if (fList.Count() != expectedItems) {
        throw std::runtime_error("the list holds " + std::to_string(fList.Count()) + " items, not " +
                                 std::to_string(expectedItems));
    }
    return seconds;
}

int CountFilesAsTheListWalks(const std::wstring& folder) {
    // A backslash is added only when missing: both "C:\p" and "C:\p\" give "C:\p\*.*".
    TQvDirContent content((folder.ends_with(L'\\') ? folder : folder + L"\\") + L"*.*", true);
    std::wstring name;
    int files = 0;
    while (content.GetItem(name, true, false, false)) ++files;
    return files;
}
