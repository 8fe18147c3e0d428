/*
 * Builds the benchmark's profile corpus: the three built-in profiles first, then each .icc or .icm
 * path named in the package's dpkg file list, read whole into memory with its path as its name.
 * The built-ins are counted before the list is read, so a list that names no profile is told apart
 * from a filled corpus and raised as an error.
 */
#include "bench/common/ProfileCorpus.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>

#include "icc/BuiltinProfiles.h"

namespace {

const char* PackageFileList = "/var/lib/dpkg/info/icc-profiles-free.list";

bool IsProfileFile(std::string path) {
    // The path is taken by value and lowercased, so ".ICC" or ".Icm" match as well.
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path.ends_with(".icc") || path.ends_with(".icm");
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // An empty file is raised as an error rather than kept as a profile of zero bytes.
    if (bytes.empty()) throw std::runtime_error(path + " is empty");
    return bytes;
}

std::vector<std::uint8_t> Copy(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

std::vector<CorpusProfile> LoadProfileCorpus() {
    std::vector<CorpusProfile> corpus{
        {"built-in sRGB", Copy(BuiltinSRGBProfile())},
        {"built-in Adobe RGB (1998)", Copy(BuiltinAdobeRGB1998Profile())},
        {"built-in CMYK", InflateBuiltinCMYKProfile()},
    };
    std::ifstream list(PackageFileList);
    if (!list) throw std::runtime_error(std::string("icc-profiles-free is not installed: no ") + PackageFileList);
    const std::size_t builtins = corpus.size();
    for (std::string line; std::getline(list, line);) {
        if (IsProfileFile(line)) corpus.push_back({line, ReadWholeFile(line)});
    }
    if (corpus.size() == builtins) throw std::runtime_error(std::string("no profiles listed in ") + PackageFileList);
    return corpus;
}
