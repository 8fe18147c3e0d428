// chromadex-info: prints the properties Chromadex shows of each ICC profile
// named on the command line, one JSON object a line, for scripts.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/info/ProfileInfoJson.h"
#include "core/QvException.h"
#include "core/TextConvert.h"
#include "icc/QvICC.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

// Printed to stderr when no arguments are given, and to stdout on an explicit help request.
constexpr const char* Usage =
    "Usage: chromadex-info PROFILE...\n"
    "\n"
    "Reads each ICC profile file and prints one JSON object per line (UTF-8)\n"
    "with the properties Chromadex shows:\n"
    "  path                the file as given\n"
    "  copyright           the copyright text\n"
    "  description         the description as 8-bit text\n"
    "  descriptionUnicode  the description as Unicode text\n"
    "  inputColorSpace     the data colour space signature\n"
    "  outputColorSpace    the profile connection space signature\n"
    "  rawLength           the file's size in bytes\n"
    "  valid               whether the system's colour engine accepts it\n"
    "\n"
    "A file that cannot be read prints {\"path\": ..., \"error\": ...}; the\n"
    "others are still read, and the exit code is then 1.\n";

// Writes the line's exact byte count, then a single line feed.
void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// Exit codes: 2 for no arguments, 0 for help or when every file loads, 1 when any file fails. Help
// is recognised only as the sole argument; anywhere else it is read as a path.
int Run(const std::vector<std::wstring>& arguments) {
    if (arguments.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (arguments.size() == 1 && (arguments[0] == L"--help" || arguments[0] == L"-h" || arguments[0] == L"/?")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    int exitCode = 0;
    // One profile object is reused for every path. Each failure gives an error line, and the loop
    // goes on to the next path.
    TQvICC profile;
    for (const std::wstring& path : arguments) {
        try {
            profile.LoadFromFile(path);
            PrintLine(ProfileInfoJson(path, profile));
        } catch (const std::exception&) {
            // ExceptionMessage takes the exception from current_exception, so the message comes
            // from whatever type was actually thrown.
            PrintLine(ProfileErrorJson(path, ExceptionMessage(std::current_exception())));
            exitCode = 1;
        }
    }
    std::fflush(stdout);
    return exitCode;
}

}  // namespace

#ifdef _WIN32

int wmain(int argc, wchar_t** argv) {
    // The JSON is UTF-8 bytes with plain line feeds, whatever the console.
    _setmode(_fileno(stdout), _O_BINARY);
    // The UTF-8 code page is set only when stdout is a console; a pipe or file receives the bytes
    // unchanged.
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR) SetConsoleOutputCP(CP_UTF8);
    return Run(std::vector<std::wstring>(argv + 1, argv + argc));
}

#else

int main(int argc, char** argv) {
    std::vector<std::wstring> arguments;
    // Arguments are taken as UTF-8 and widened, so Run sees UTF-16 paths as on Windows.
    for (int i = 1; i < argc; ++i) arguments.push_back(Utf8ToUtf16(argv[i]));
    return Run(arguments);
}

#endif
