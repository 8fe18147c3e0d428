// chromadex-info: prints the properties Chromadex shows of each ICC profile
// named on the command line, one JSON object a line, for scripts.

#include <iostream>
#include <string>
#include <vector>

#include "app/info/ProfileInfoCommand.h"
#include "core/TextConvert.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#ifdef _WIN32

int wmain(int argc, wchar_t** argv) {
    // The JSON is UTF-8 bytes with plain line feeds, whatever the console.
    _setmode(_fileno(stdout), _O_BINARY);
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR) SetConsoleOutputCP(CP_UTF8);
    return RunProfileInfo(std::vector<std::wstring>(argv + 1, argv + argc), std::cout, std::cerr);
}

#else

int main(int argc, char** argv) {
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(Utf8ToUtf16(argv[i]));
    return RunProfileInfo(arguments, std::cout, std::cerr);
}

#endif
