#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// File names as a folder of a photographer or a colour technician holds
// them: profiles, images, videos, documents, leftovers, names without an
// extension, names in other scripts. The same names on every run. They
// share one buffer, so that going through them is not timing the heap.
class NameCorpus {
public:
    explicit NameCorpus(std::size_t count);

    const std::vector<std::wstring_view>& Names() const { return fNames; }
    std::size_t Characters() const { return fText.size(); }

private:
    std::wstring fText;
    std::vector<std::wstring_view> fNames;
};
