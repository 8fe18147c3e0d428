#pragma once

#include <ostream>
#include <string>
#include <vector>

// chromadex-info: reads the profiles its arguments name and writes one line
// for each (JSON, or with --check one line per problem) to `out`, in UTF-8
// with line feeds; usage goes to `out` for --help and to `errors` for a
// mistake. Returns the exit code: 0, 1 when a file failed or (with --check)
// a profile has an error, 2 for a usage mistake.
int RunProfileInfo(const std::vector<std::wstring>& arguments, std::ostream& out, std::ostream& errors);
