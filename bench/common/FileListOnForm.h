#pragma once

#include <string>

#include "filelist/FileListBox.h"
#include "ui/Form.h"

// A file list in the main window's configuration (custom file types, mask
// "*.icc") on a form whose window is made but never shown: what a refill
// costs without painting.
class FileListOnForm {
public:
    FileListOnForm();

    TQvFileListBox& List() { return fList; }

    // Seconds that re-reading `folder` takes (the first read, made when the
    // folder is set, is left out). Raises std::runtime_error when the list
    // then holds other than `expectedItems` items.
    double TimeRefill(const std::wstring& folder, int expectedItems);

private:
    TForm fForm{nullptr};
    TQvFileListBox& fList;
};

// The files of `folder`, walked with TQvDirContent alone as the list walks
// them (shortcuts looked through, no folders, no hidden files): the part of
// a refill that cannot go.
int CountFilesAsTheListWalks(const std::wstring& folder);
