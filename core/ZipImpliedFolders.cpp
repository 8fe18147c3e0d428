/*
 * Inserts the folder entries that the entries' paths imply, keeping files in their order.
 * FolderSynthesis walks the entries once. Each folder entry, and the parent path of each file,
 * goes to AddFolder. AddFolder emits the missing ancestors outermost first and records them in a
 * set, so later mentions are dropped. Every character looked up or copied is charged against a
 * budget fixed at construction, and going over it throws.
 */
#include "core/ZipImpliedFolders.h"

#include <cstdint>
#include <string>
#include <unordered_set>

#include "core/QvException.h"

namespace {

class FolderSynthesis {
public:
    FolderSynthesis(const std::vector<ZipEntry>& entries, std::wstring_view archiveName) : fName(archiveName) {
        // The budget is 64 Ki plus four characters per path character: paths of 10 and 20
        // characters give 65536 + 120.
        for (const ZipEntry& entry : entries) fBudget += 4 * entry.Path.size();
    }

    // The files are moved into the result, not copied.
    std::vector<ZipEntry> Run(std::vector<ZipEntry>& entries) {
        for (ZipEntry& entry : entries) {
            if (entry.IsFolder) {
                AddFolder(entry.Path);
            } else {
                const std::size_t separator = entry.Path.rfind(L'\\');
                if (separator != std::wstring::npos) AddFolder(entry.Path.substr(0, separator));
                fResult.push_back(std::move(entry));
            }
        }
        return std::move(fResult);
    }

private:
    // Adds `path` and its missing ancestors, outermost first. The set of
    // shown folders always holds every ancestor of its members, so the walk
    // up stops at the first folder already shown.
    void AddFolder(const std::wstring& path) {
        if (fFolders.contains(path)) return;
        // For "a\b\c" with "a" already shown, missing gets 5 then 3, the walk stops at index 1,
        // and "a\b" then "a\b\c" are added.
        std::vector<std::size_t> missing{path.size()};
        for (std::size_t end = path.rfind(L'\\'); end != std::wstring::npos; end = path.rfind(L'\\', end - 1)) {
            Spend(end);
            if (fFolders.contains(path.substr(0, end))) break;
            missing.push_back(end);
            // A separator at index 0 leaves no shorter prefix, and end - 1 would wrap round.
            if (end == 0) break;
        }
        for (auto length = missing.rbegin(); length != missing.rend(); ++length) {
            Spend(*length);
            std::wstring folder = path.substr(0, *length);
            fFolders.insert(folder);
            fResult.push_back({std::move(folder), true});
        }
    }

    void Spend(std::size_t characters) {
        fSpent += characters;
        if (fSpent > fBudget) {
            throw EQvException(L"The zip archive \"" + std::wstring(fName) +
                               L"\" is damaged: its folders are nested too deeply.");
        }
    }

    std::wstring_view fName;
    std::uint64_t fBudget = 64 * 1024;
    std::uint64_t fSpent = 0;
    std::unordered_set<std::wstring> fFolders;
    std::vector<ZipEntry> fResult;
};

}  // namespace

std::vector<ZipEntry> AddImpliedFolders(std::vector<ZipEntry> entries, std::wstring_view archiveName) {
    return FolderSynthesis(entries, archiveName).Run(entries);
}
