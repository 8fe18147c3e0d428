// Feeds arbitrary bytes to the zip directory reader as an archive, then adds
// the implied folders. The sanitizers report any read outside the data, any
// undefined behaviour, any leak, and (through the fuzzer's memory limit) any
// allocation sized by a count the bytes do not back. The listing's promises
// are checked too; a broken one aborts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/AsciiCase.h"
#include "core/QvException.h"
#include "core/Stream.h"
#include "core/ZipDirectoryParser.h"
#include "core/ZipImpliedFolders.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckPath(const std::wstring& path) {
    Require(!path.empty());
    Require(path.front() != L'\\' && path.back() != L'\\');
    Require(path.find(L"\\\\") == std::wstring::npos);
    Require(path.find(L'/') == std::wstring::npos);
    // No part may lead out of the archive.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(L'\\', start), path.size());
        const std::wstring part = path.substr(start, end - start);
        Require(part.find_first_not_of(L". ") != std::wstring::npos);
        Require(!(part.size() == 2 && part[1] == L':' && AsciiLower(part[0]) >= L'a' && AsciiLower(part[0]) <= L'z'));
        start = end + 1;
    }
}

// Every folder once, each entry after the folder that holds it.
void CheckListing(const std::vector<ZipEntry>& listing) {
    std::unordered_set<std::wstring> folders;
    for (const ZipEntry& entry : listing) {
        CheckPath(entry.Path);
        const std::size_t separator = entry.Path.rfind(L'\\');
        if (separator != std::wstring::npos) Require(folders.contains(entry.Path.substr(0, separator)));
        if (entry.IsFolder) Require(folders.insert(entry.Path).second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TMemoryStream archive(std::vector<std::uint8_t>(data, data + size));
    try {
        const std::vector<ZipEntry> entries = ReadZipDirectory(archive, L"fuzz.zip");
        for (const ZipEntry& entry : entries) CheckPath(entry.Path);
        CheckListing(AddImpliedFolders(entries, L"fuzz.zip"));
    } catch (const EQvException&) {
        // Foreign and damaged archives are reported this way; that is the expected outcome.
    }
    return 0;
}
