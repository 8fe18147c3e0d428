/*
 * Turns command-line names into the list of files to read. Folders are walked recursively for .icc
 * and .icm files, and wildcard names are expanded. Results keep the command line's order, and the
 * files from one folder or pattern are sorted. A folder that cannot be walked becomes a single
 * entry that carries an error message instead of files.
 */
#include "app/info/ProfileArguments.h"

#include <algorithm>
#include <system_error>

#include "app/info/ProfilePaths.h"
#include "core/AsciiCase.h"
#include "core/SystemError.h"
#include "core/TextConvert.h"

namespace {

// The extension is compared in ASCII lower case, so .ICM counts as well.
bool IsProfileFile(const std::filesystem::path& path) {
    const std::wstring extension = AsciiLowered(PathText(path.extension()));
    return extension == L".icc" || extension == L".icm";
}

// The system's own words for a system error; the library's (ASCII) words for
// the portable error numbers.
std::wstring ErrorText(const std::error_code& error) {
    if (error.category() == std::system_category())
        return SystemErrorMessage(static_cast<unsigned long>(error.value()));
    return Utf8ToUtf16(error.message());
}

void AddFolder(const std::wstring& folder, std::vector<TProfileArgument>& files) {
    namespace fs = std::filesystem;
    std::vector<std::wstring> found;
    std::error_code error;
    // Folders that deny access are skipped rather than ending the walk; any other error ends it.
    fs::recursive_directory_iterator walk(FileSystemPath(folder), fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code typeError;
        // An entry whose type cannot be read is simply not counted.
        if (walk->is_regular_file(typeError) && IsProfileFile(walk->path())) {
            found.push_back(PathText(fs::path(walk->path()).make_preferred()));
        }
    }
    // On an error, the files found so far are dropped and only the error entry is kept.
    if (error) {
        files.push_back({folder, L"Cannot read folder \"" + folder + L"\". " + ErrorText(error)});
        return;
    }
    std::sort(found.begin(), found.end(), ProfilePathLess);
    for (std::wstring& path : found) files.push_back({std::move(path), {}});
}

void AddArgument(const std::wstring& argument, std::vector<TProfileArgument>& files) {
    std::error_code error;
    // A path whose type check fails is treated as a file, so the reading of that file reports the
    // problem.
    if (std::filesystem::is_directory(FileSystemPath(argument), error)) {
        AddFolder(argument, files);
    } else {
        files.push_back({argument, {}});
    }
}

}  // namespace

bool ProfilePathLess(const std::wstring& a, const std::wstring& b) {
    const std::wstring lowerA = AsciiLowered(a);
    const std::wstring lowerB = AsciiLowered(b);
    // Names that are equal ignoring case fall back to code units: B.icc sorts before b.icc, and
    // both sort after a.icc.
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

std::vector<TProfileArgument> ExpandProfileArguments(const std::vector<std::wstring>& arguments) {
    std::vector<TProfileArgument> files;
    for (const std::wstring& argument : arguments) {
        if (argument.find_first_of(L"*?") == std::wstring::npos) {
            AddArgument(argument, files);
            continue;
        }
        // Each match goes through AddArgument, so a matched folder is walked too.
        std::vector<std::wstring> matches = ExpandWildcard(argument);
        if (matches.empty()) {
            files.push_back({argument, {}});
            continue;
        }
        std::sort(matches.begin(), matches.end(), ProfilePathLess);
        for (const std::wstring& match : matches) AddArgument(match, files);
    }
    return files;
}
