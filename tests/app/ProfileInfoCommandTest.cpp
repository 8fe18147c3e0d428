/*
 * Checks the profile info command from end to end. RunInfo passes wide-string arguments to
 * RunProfileInfo along with two string streams, and returns the exit code, the standard text and
 * the error text. ExpandProfileArguments is tested directly for how folders and wildcards become
 * file paths. The ProfileFolder fixture fills a fresh TempFolder for each test: two sound profiles
 * at the top, a text file, a nested sound profile and a damaged one. The tests expect exit code 0
 * when all is well, 1 when any file fails and 2 for usage mistakes, with JSON lines for plain and
 * --details output and "path: level: code: text" lines for --check.
 */
#include "app/info/ProfileInfoCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/info/ProfileArguments.h"
#include "core/TextConvert.h"
#include "icc/AnatomyProfiles.h"
#include "icc/TempFolder.h"

namespace {

// Everything one run leaves behind: the command's return value and what it wrote to each of its
// two streams.
struct InfoRun {
    int exitCode = 0;
    std::string out;
    std::string errors;
};

// Fresh streams on each call, so nothing printed by an earlier run in the same test leaks into
// this one.
InfoRun RunInfo(const std::vector<std::wstring>& arguments) {
    std::ostringstream out;
    std::ostringstream errors;
    InfoRun run;
    run.exitCode = RunProfileInfo(arguments, out, errors);
    run.out = out.str();
    run.errors = errors.str();
    return run;
}

// Splits with getline, so a trailing newline adds no empty last line: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Gives a wide path the narrow form the command prints, for prefix checks against its output.
std::string Utf8(const std::wstring& text) { return Utf16ToUtf8(text); }

// A folder of profiles and other files, with names whose sorted order
// differs from the order of their letter case.
class ProfileFolder : public testing::Test {
protected:
    void SetUp() override {
        // Folder b/deep must exist before Write can put files into b and b/deep.
        std::filesystem::create_directories(std::filesystem::path(fFolder.PathOf("b")) / "deep");
        fFolder.Write("Zebra.icc", SoundDisplayProfile());
        fFolder.Write("apple.ICM", SoundDisplayProfile());
        fFolder.Write("notes.txt", Bytes(10, 'x'));
        fFolder.Write("b/deep/inner.icc", SoundDisplayProfile());
        // Broken.icc is the sound profile with four bytes at offset 36 overwritten, which --check
        // reports as not-a-profile. It sits in a subfolder, so only a recursive expansion reaches
        // it.
        fFolder.Write("b/Broken.icc", Patched(SoundDisplayProfile(), 36, Ascii("xxxx")));
    }

    std::wstring Folder() const { return fFolder.Path(); }
    std::wstring In(const std::string& name) const { return fFolder.PathOf(name); }

    TempFolder fFolder;
};

// Keeps only the resolved paths, in argument order, and drops each argument's error text.
std::vector<std::wstring> Paths(const std::vector<TProfileArgument>& files) {
    std::vector<std::wstring> paths;
    for (const TProfileArgument& file : files) paths.push_back(file.Path);
    return paths;
}

TEST_F(ProfileFolder, FolderGivesItsProfilesRecursivelyInSortedOrder) {
    std::vector<std::string> relative;
    for (const TProfileArgument& file : ExpandProfileArguments({Folder()})) {
        EXPECT_TRUE(file.Error.empty());
        // Relative paths written with forward slashes keep the comparison independent of the
        // platform's separator.
        relative.push_back(std::filesystem::path(file.Path).lexically_relative(Folder()).generic_string());
    }
    // The order ignores letter case: byte order would put Zebra.icc first, because upper-case
    // letters sort before lower-case ones. notes.txt is left out while both .icc and .ICM are
    // taken, and Broken.icc comes with no error, since expansion does not judge contents.
    EXPECT_EQ(relative, (std::vector<std::string>{"apple.ICM", "b/Broken.icc", "b/deep/inner.icc", "Zebra.icc"}));
}

TEST_F(ProfileFolder, WildcardsAreExpandedInSortedOrder) {
    const auto files = ExpandProfileArguments({In("*.icc"), In("b/*.ic?")});
    const std::vector<std::wstring> paths = Paths(files);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(std::filesystem::path(paths[0]).filename(), "Zebra.icc");
    EXPECT_EQ(std::filesystem::path(paths[1]).filename(), "Broken.icc");
}

TEST_F(ProfileFolder, WildcardWithoutMatchIsKeptAndReportedAsUnreadable) {
    // The unmatched pattern is passed on as a literal path, so the run prints one JSON error line
    // for it and exits 1.
    const InfoRun run = RunInfo({In("*.nothing")});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(Lines(run.out).size(), 1u);
    EXPECT_NE(run.out.find("\"error\": \"Cannot open file"), std::string::npos) << run.out;
}

TEST_F(ProfileFolder, CheckPrintsOneLinePerProblemAndFailsOnErrors) {
    // Only Broken.icc yields a line. It starts with the full path of folder b and follows the form
    // path: error: code: text.
    const InfoRun run = RunInfo({L"--check", Folder()});
    EXPECT_EQ(run.exitCode, 1);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_EQ(lines[0].rfind(Utf8(In("b")), 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("Broken.icc: error: not-a-profile: The header"), std::string::npos) << lines[0];
}

TEST_F(ProfileFolder, CheckIsSilentForSoundProfiles) {
    const InfoRun run = RunInfo({L"--check", In("Zebra.icc"), In("apple.ICM")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
}

TEST_F(ProfileFolder, CheckReportsUnreadableFiles) {
    // A file that cannot be opened counts as a problem of its own, coded unreadable, with the
    // opening error as its text.
    const InfoRun run = RunInfo({L"--check", In("missing.icc")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.rfind(Utf8(In("missing.icc")) + ": error: unreadable: Cannot open file", 0), 0u) << run.out;
}

TEST_F(ProfileFolder, DetailsAddAnatomyAndLeaveThePlainLineAsItWas) {
    const InfoRun plain = RunInfo({In("Zebra.icc")});
    const InfoRun details = RunInfo({L"--details", In("Zebra.icc")});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(details.exitCode, 0);
    ASSERT_EQ(plain.out.back(), '\n');
    // Dropping the last two characters, the newline and the closing brace, leaves the plain object
    // open, so the details line must start with exactly that and add its sections after a comma.
    const std::string plainLine = plain.out.substr(0, plain.out.size() - 2);
    EXPECT_EQ(details.out.rfind(plainLine, 0), 0u) << details.out;
    EXPECT_EQ(plain.out.find("\"header\""), std::string::npos);
    EXPECT_NE(details.out.find(", \"header\": {\"size\": "), std::string::npos);
    EXPECT_NE(details.out.find("\"class\": \"mntr\", \"className\": \"Display device\""), std::string::npos);
    EXPECT_NE(details.out.find("\"tags\": [{\"signature\": \"desc\", \"name\": \"Profile description\""),
              std::string::npos);
    EXPECT_NE(
        details.out.find("\"records\": [{\"language\": \"en\", \"country\": \"US\", \"text\": \"Sound display\"}]"),
        std::string::npos);
    // A sound profile still gives a checks key, holding an empty list.
    EXPECT_NE(details.out.find(", \"checks\": []"), std::string::npos) << details.out;
    EXPECT_NE(details.out.find(", \"colorimetry\": {\"mediaWhite\": {\"XYZ\": [0.9642"), std::string::npos);
    EXPECT_NE(details.out.find("\"toneCurves\": [{\"channel\": \"red\", \"effectiveGamma\": 2.199"), std::string::npos);
    EXPECT_NE(details.out.find(", \"gamut\": {\"volume\": "), std::string::npos);
    EXPECT_NE(details.out.find("\"coverage\": [{\"space\": \"sRGB\", \"volume\": "), std::string::npos);
}

TEST(ProfileInfoCommand, DetailsListTheChecks) {
    TempFolder folder;
    // A value written at header offset 8 makes the checks flag version-unknown, which is a
    // warning, so the profile still loads and is described.
    const std::wstring path = folder.Write("cut.icc", Patched(SoundDisplayProfile(), 8, Be32(0x03000000)));
    const InfoRun run = RunInfo({L"--details", path});
    EXPECT_NE(run.out.find("\"checks\": [{\"level\": \"warning\", \"code\": \"version-unknown\", \"text\": "),
              std::string::npos)
        << run.out;
}

TEST(ProfileInfoCommand, HelpExplainsTheOptions) {
    const InfoRun run = RunInfo({L"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // The help must name both options, the detail sections and every way to pass files, and it
    // must go to standard output only.
    for (const char* word : {"--details", "--check", "header", "tags", "checks", "FOLDER", "*.icc", "* or ?"}) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(run.errors, "");
}

TEST(ProfileInfoCommand, UsageMistakesExitWithTwo) {
    // Three usage mistakes: no arguments, an unknown option, and --details together with --check.
    // Each must exit 2, print usage to the error stream and print nothing to standard output.
    for (const std::vector<std::wstring>& arguments :
         {std::vector<std::wstring>{}, {L"--bogus", L"x.icc"}, {L"--details", L"--check", L"x.icc"}}) {
        const InfoRun run = RunInfo(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.errors.find("Usage: chromadex-info"), std::string::npos);
    }
}

}  // namespace
