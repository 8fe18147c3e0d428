/*
 * Opens the archive, reads its central directory and adds implied folders, naming the file by its
 * full path in errors.
 */
#include "core/ZipDirectory.h"

#include "core/FileStream.h"
#include "core/ZipDirectoryParser.h"
#include "core/ZipImpliedFolders.h"

TQvZipDirectory::TQvZipDirectory(const std::wstring& fileName) {
    TFileStream file(fileName);
    const std::wstring shownName = FullPathName(fileName);
    fEntries = AddImpliedFolders(ReadZipDirectory(file, shownName), shownName);
}
