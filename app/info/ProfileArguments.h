#pragma once

#include <string>
#include <vector>

// One file that chromadex-info reads, or a folder it could not walk.
struct TProfileArgument {
    std::wstring Path;
    // Set when the folder at Path could not be read.
    std::wstring Error;
};

// The files the command line names, in its order: a folder gives the *.icc
// and *.icm files under it, walked recursively, in sorted order; an argument
// with * or ? gives what it matches, sorted (and is kept as it is when it
// matches nothing, so that its reading reports the name); any other argument
// is the file itself.
std::vector<TProfileArgument> ExpandProfileArguments(const std::vector<std::wstring>& arguments);

// The order of paths in the output: without regard to ASCII letter case, then
// by their code units.
bool ProfilePathLess(const std::wstring& a, const std::wstring& b);
