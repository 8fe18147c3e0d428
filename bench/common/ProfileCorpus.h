#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CorpusProfile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The profiles both sides read: our three built-in ones and the .icc/.icm
// files of Debian's icc-profiles-free package. Raises std::runtime_error when
// the package is missing or one of its files cannot be read: a smaller
// corpus would quietly change what the figure means.
std::vector<CorpusProfile> LoadProfileCorpus();
