/*
 * Runs the info command: it splits the arguments into options and names and expands the names into
 * files. Each file is loaded into one reused profile object and printed in the chosen mode.
 * Properties and details modes print one JSON line per file, and check mode prints one line per
 * problem found. The output and error streams are passed in, so the command writes wherever the
 * caller directs.
 */
#include "app/info/ProfileInfoCommand.h"

#include <exception>

#include "app/info/ProfileArguments.h"
#include "app/info/ProfileInfoJson.h"
#include "core/QvException.h"
#include "core/TextConvert.h"
#include "icc/ProfileAnatomy.h"
#include "icc/QvICC.h"

namespace {

constexpr const char* Usage =
    "Usage: chromadex-info [--details | --check] PROFILE|FOLDER...\n"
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
    "A folder stands for the *.icc and *.icm files under it, read in sorted\n"
    "order through all its subfolders; a name with * or ? stands for the files\n"
    "it matches.\n"
    "\n"
    "Options:\n"
    "  --details  each line also gives the profile's anatomy:\n"
    "               header  every header field, the stored profile ID, the\n"
    "                       MD5 computed as the ICC specifies and whether\n"
    "                       they match\n"
    "               tags    each tag: signature, offset, size, element type,\n"
    "                       the tag it shares its element with, and the\n"
    "                       decoded value of the common types\n"
    "               checks  what is wrong with the profile (level, code, text)\n"
    "  --check    instead of JSON, one line per problem found,\n"
    "               PATH: LEVEL: CODE: TEXT\n"
    "             (LEVEL is error, warning or note); nothing for a sound\n"
    "             profile; the exit code is 1 when any profile has an error\n"
    "  --help     this text\n"
    "\n"
    "A file that cannot be read prints {\"path\": ..., \"error\": ...} (with\n"
    "--check: PATH: error: unreadable: MESSAGE); the others are still read,\n"
    "and the exit code is then 1.\n";

// Properties is the default; Details and Check are chosen by --details and --check, only one of
// them per run.
enum class TOutputMode { Properties, Details, Check };

void PrintLine(std::ostream& out, const std::string& line) { out << line << '\n'; }

// The path is encoded as UTF-8 and the other parts are put in as given, e.g. a.icc: error:
// unreadable: MESSAGE.
std::string CheckLine(const std::wstring& path, const char* level, const std::string& code, const std::string& text) {
    return Utf16ToUtf8(path) + ": " + level + ": " + code + ": " + text;
}

// Prints what the mode asks for one loaded profile; true when it counts as a failure.
bool PrintProfile(const std::wstring& path, const TQvICC& profile, TOutputMode mode, std::ostream& out) {
    // The JSON modes never count as a failure; check mode counts a profile that has an error-level
    // check.
    switch (mode) {
        case TOutputMode::Properties:
            PrintLine(out, ProfileInfoJson(path, profile));
            return false;
        case TOutputMode::Details:
            PrintLine(out, ProfileDetailsJson(path, profile));
            return false;
        case TOutputMode::Check:
            break;
    }
    // A negative raw length is clamped to 0, so the reader gets an empty range instead of a
    // wrapped-around size.
    const auto length = static_cast<std::size_t>(profile.RawLength() > 0 ? profile.RawLength() : 0);
    // The checks come from analysing the raw bytes held by the loaded profile.
    const TProfileAnatomy anatomy = AnalyzeProfile(TIccReader(profile.Raw(), length));
    for (const TProfileCheck& check : anatomy.Checks) {
        PrintLine(out, CheckLine(path, CheckLevelName(check.Level), check.Code, check.Text));
    }
    return anatomy.HasErrors();
}

// In check mode a failure keeps the line format, with level error and code unreadable.
void PrintFailure(const std::wstring& path, const std::wstring& message, TOutputMode mode, std::ostream& out) {
    if (mode == TOutputMode::Check) {
        PrintLine(out, CheckLine(path, "error", "unreadable", Utf16ToUtf8(message)));
    } else {
        PrintLine(out, ProfileErrorJson(path, message));
    }
}

}  // namespace

// Exit codes: 0 for help or success, 2 for a usage error (no names, an unknown option, or two mode
// options), 1 when any file fails to load or to be walked, or when in check mode it has an error.
int RunProfileInfo(const std::vector<std::wstring>& arguments, std::ostream& out, std::ostream& errors) {
    TOutputMode mode = TOutputMode::Properties;
    std::vector<std::wstring> names;
    for (const std::wstring& argument : arguments) {
        // Help anywhere in the arguments prints the usage and stops, even after names or other
        // options.
        if (argument == L"--help" || argument == L"-h" || argument == L"/?") {
            out << Usage;
            return 0;
        }
        const bool details = argument == L"--details";
        const bool check = argument == L"--check";
        // Repeating the same option is rejected too, because by the second time the mode is no
        // longer Properties.
        if ((details || check) && mode != TOutputMode::Properties) {
            errors << "chromadex-info: --details and --check cannot be combined.\n\n" << Usage;
            return 2;
        }
        if (details) {
            mode = TOutputMode::Details;
        } else if (check) {
            mode = TOutputMode::Check;
        } else if (argument.size() > 2 && argument.starts_with(L"--")) {
            errors << "chromadex-info: unknown option " << Utf16ToUtf8(argument) << ".\n\n" << Usage;
            return 2;
        } else {
            names.push_back(argument);
        }
    }
    if (names.empty()) {
        errors << Usage;
        return 2;
    }

    int exitCode = 0;
    // One profile object serves every file; a load failure is reported, and the next file is read.
    TQvICC profile;
    for (const TProfileArgument& file : ExpandProfileArguments(names)) {
        // A folder that could not be walked is reported as a failure without any load.
        if (!file.Error.empty()) {
            PrintFailure(file.Path, file.Error, mode, out);
            exitCode = 1;
            continue;
        }
        try {
            profile.LoadFromFile(file.Path);
            if (PrintProfile(file.Path, profile, mode, out)) exitCode = 1;
        } catch (const std::exception&) {
            PrintFailure(file.Path, ExceptionMessage(std::current_exception()), mode, out);
            exitCode = 1;
        }
    }
    out.flush();
    return exitCode;
}
