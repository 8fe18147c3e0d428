/*
 * Tests the TQvICC profile holder against profiles built by ProfileBuilder, written to temporary
 * files, streamed through TMemoryStream or taken from its built-in profiles. Each way of filling
 * the holder (file, buffer, stream, Assign, the Assign_ presets) is checked for the raw bytes it
 * keeps and the five texts it reports. Failed loads are checked for the message they raise and for
 * what they leave behind: a missing file keeps the earlier profile, while a damaged stream empties
 * the holder. IsValid and PlatformProfile depend on the Windows colour system, so their expected
 * answers follow HasColorSystem, and the handle tests run only on Windows.
 */
#include "icc/QvICC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#ifdef _WIN32
#include <windows.h>

#include <icm.h>
#endif

#include "core/QvException.h"
#include "core/Stream.h"
#include "icc/ProfileBuilder.h"
#include "icc/TempFolder.h"

#ifdef _WIN32
#include "core/WinHandles.h"
#endif

namespace {

#ifdef _WIN32
// IsValid and PlatformProfile need the Windows colour system. Elsewhere IsValid is expected to
// answer false even for good profiles.
constexpr bool HasColorSystem = true;
#else
constexpr bool HasColorSystem = false;
#endif

Bytes FullProfile() {
    return ProfileBuilder()
        .ColorSpaces("CMYK", "Lab ")
        .Tag("cprt", TextElement("Copyright test"))
        .Tag("desc", DescElement("Test description", u"Test description", "enUS"))
        .Build();
}

void ExpectTexts(const TQvICC& holder, const std::string& copyright, const std::string& description,
                 const std::wstring& unicode, const std::string& input, const std::string& output) {
    EXPECT_EQ(holder.Copyright(), copyright);
    EXPECT_EQ(holder.Description(), description);
    EXPECT_EQ(holder.DescriptionUnicode(), unicode);
    EXPECT_EQ(holder.InputColorSpace(), input);
    EXPECT_EQ(holder.OutputColorSpace(), output);
}

// For an empty holder Raw() is null and RawLength() is 0, which makes an empty range and an empty
// Bytes.
Bytes RawOf(const TQvICC& holder) { return Bytes(holder.Raw(), holder.Raw() + holder.RawLength()); }

TEST(QvICC, LoadsAFileWhole) {
    TempFolder folder;
    const Bytes profile = FullProfile();
    TQvICC holder;
    holder.LoadFromFile(folder.Write("test.icc", profile));
    EXPECT_EQ(RawOf(holder), profile);
    ExpectTexts(holder, "Copyright test", "Test description", L"Test description", "CMYK", "Lab ");
}

TEST(QvICC, LoadsFilesNamedOutsideTheAnsiCodePage) {
    TempFolder folder;
    const Bytes profile = FullProfile();
    for (const std::u16string name :
         {u"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.icc", u"\u6f22\u5b57.icc", u"palette \U0001F3A8.icc"}) {
        TQvICC holder;
        holder.LoadFromFile(folder.WriteWide(name, profile));
        EXPECT_EQ(RawOf(holder), profile);
    }
}

TEST(QvICC, MissingFileRaisesAndKeepsTheEarlierProfile) {
    TempFolder folder;
    TQvICC holder;
    holder.Assign_sRGBProfile();
    const Bytes before = RawOf(holder);
    const std::wstring missing = folder.PathOf("missing.icc");
    try {
        holder.LoadFromFile(missing);
        FAIL() << "loaded a missing file";
    } catch (const EQvException& error) {
        // rfind(prefix, 0) == 0 tests that the message starts with the prefix, so the text after
        // it, which depends on the system, is not compared.
        EXPECT_EQ(error.Message().rfind(L"Cannot open file \"" + missing + L"\". ", 0), 0u) << error.what();
    }
    // After a failed open the earlier sRGB bytes and texts stay in the holder, unlike a damaged
    // stream, which empties it.
    EXPECT_EQ(RawOf(holder), before);
    EXPECT_EQ(holder.Description(), "sRGB IEC61966-2.1");
    EXPECT_EQ(holder.IsValid(), HasColorSystem);
}

#ifdef _WIN32

// The file opened by another program, as `access` and `share` say, for one scope.
class OtherProgramsHandle {
public:
    // OPEN_EXISTING only opens the file, never creates it. On failure fHandle is
    // INVALID_HANDLE_VALUE, which IsOpen reports and the destructor skips.
    OtherProgramsHandle(const std::wstring& path, DWORD access, DWORD share)
        : fHandle(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~OtherProgramsHandle() {
        if (fHandle != INVALID_HANDLE_VALUE) CloseHandle(fHandle);
    }
    // Copying is disabled so the handle is closed exactly once.
    OtherProgramsHandle(const OtherProgramsHandle&) = delete;
    OtherProgramsHandle& operator=(const OtherProgramsHandle&) = delete;
    bool IsOpen() const { return fHandle != INVALID_HANDLE_VALUE; }

private:
    HANDLE fHandle;
};

TEST(QvICC, LoadsWhileAnotherProgramReadsTheFileButNotWhileOneWritesIt) {
    TempFolder folder;
    const Bytes profile = FullProfile();
    const std::wstring path = folder.Write("shared.icc", profile);
    // The expected results hold the loader to the same outcome in each case. A file that another
    // program only reads can be loaded. An open handle with write access blocks the load even when
    // that handle shares both reading and writing.
    const struct {
        const char* name;
        DWORD access;
        DWORD share;
        bool loads;
    } cases[] = {
        {"a reader that lets others read", GENERIC_READ, FILE_SHARE_READ, true},
        {"a reader that lets others read and write", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"a writer that lets others read and write", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
        {"a reader and writer that lets others read", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The other handle stays open through this iteration's load and is closed when the
        // iteration ends.
        const OtherProgramsHandle other(path, c.access, c.share);
        ASSERT_TRUE(other.IsOpen());
        TQvICC holder;
        if (c.loads) {
            holder.LoadFromFile(path);
            EXPECT_EQ(RawOf(holder), profile);
        } else {
            try {
                holder.LoadFromFile(path);
                ADD_FAILURE() << "loaded a file that another program writes";
            } catch (const EQvException& error) {
                EXPECT_EQ(error.Message().rfind(L"Cannot open file \"" + path + L"\". ", 0), 0u) << error.what();
            }
        }
    }
}

// A sparse file just under 2 GiB, more than a 32-bit process can hold in one block.
std::wstring MakeHugeFile(const TempFolder& folder) {
    const std::wstring path = folder.PathOf("huge.icc");
    // The exclusive handle is closed when the function returns, so the caller can open the file
    // afterwards.
    const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    LARGE_INTEGER size{};
    size.QuadPart = 0x7FFF0000;
    // Moving the pointer and then setting the end of file gives the file its size without writing
    // data. Any failed step returns an empty path, and the caller asserts on that.
    const bool made = file && SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN) && SetEndOfFile(file.Get());
    return made ? path : std::wstring();
}

TEST(QvICC, AFileTooBigForMemorySaysSoInWords) {
    TempFolder folder;
    const std::wstring path = MakeHugeFile(folder);
    ASSERT_FALSE(path.empty());
    TQvICC holder;
    try {
        holder.LoadFromFile(path);
        FAIL() << "held a file of 2 GiB";
    } catch (const std::exception&) {
        EXPECT_EQ(ExceptionMessage(std::current_exception()), L"Not enough memory to read the file.");
    }
}

#endif

TEST(QvICC, EmptyFileGivesAnEmptyHolder) {
    TempFolder folder;
    TQvICC holder;
    holder.Assign_sRGBProfile();
    holder.LoadFromFile(folder.Write("empty.icc", {}));
    EXPECT_EQ(holder.RawLength(), 0);
    EXPECT_EQ(holder.Raw(), nullptr);
    EXPECT_FALSE(holder.IsValid());
    ExpectTexts(holder, "", "", L"", "", "");
}

TEST(QvICC, ClearEmptiesOnlyTheDescriptions) {
    TQvICC holder;
    const Bytes profile = FullProfile();
    holder.LoadFromBuffer(profile.data(), static_cast<std::int32_t>(profile.size()));
    holder.Clear();
    EXPECT_EQ(holder.RawLength(), 0);
    EXPECT_FALSE(holder.IsValid());
    ExpectTexts(holder, "Copyright test", "", L"", "CMYK", "Lab ");
}

TEST(QvICC, LoadFromBufferKeepsItsOwnCopy) {
    Bytes profile = FullProfile();
    TQvICC holder;
    holder.LoadFromBuffer(profile.data(), static_cast<std::int32_t>(profile.size()));
    const Bytes loaded = profile;
    // Overwriting the caller's buffer after the load leaves the holder unchanged, so the holder
    // keeps its own copy.
    std::memset(profile.data(), 0, profile.size());
    EXPECT_EQ(RawOf(holder), loaded);
}

TEST(QvICC, AssignFromAnEmptyHolderClearsWithoutParsing) {
    const Bytes profile = FullProfile();
    TQvICC target;
    target.LoadFromBuffer(profile.data(), static_cast<std::int32_t>(profile.size()));
    TQvICC empty;
    target.Assign(empty);
    EXPECT_EQ(target.RawLength(), 0);
    ExpectTexts(target, "Copyright test", "", L"", "CMYK", "Lab ");
}

TEST(QvICC, AssignCopiesTheBytes) {
    TQvICC source;
    source.Assign_AdobeRGB1998();
    TQvICC target;
    target.Assign(source);
    EXPECT_EQ(RawOf(target), RawOf(source));
    // Equal bytes at a different address show that the target holds its own copy.
    EXPECT_NE(target.Raw(), source.Raw());
    EXPECT_EQ(target.Description(), "Adobe RGB (1998)");
    EXPECT_EQ(target.IsValid(), HasColorSystem);
    // Self-assignment must keep the bytes intact.
    target.Assign(target);
    EXPECT_EQ(RawOf(target), RawOf(source));
}

TEST(QvICC, StreamRoundTripInBothForms) {
    TQvICC source;
    source.Assign_sRGBProfile();
    for (const bool standard : {true, false}) {
        TMemoryStream stream;
        source.SaveToStream(stream, standard);
        // The non-standard form writes a 4-byte length before the bytes. The standard form writes
        // the bytes alone.
        EXPECT_EQ(stream.Size(), source.RawLength() + (standard ? 0 : 4));
        stream.SetPosition(0);
        TQvICC copy;
        copy.LoadFromStream(stream, standard);
        EXPECT_EQ(RawOf(copy), RawOf(source));
        EXPECT_EQ(copy.Description(), source.Description());
        EXPECT_EQ(copy.Copyright(), source.Copyright());
        EXPECT_EQ(copy.IsValid(), HasColorSystem);
    }
}

TEST(QvICC, StandardFormTakesWhatFollowsThePosition) {
    // The standard form asks for the stream's whole size, but only the bytes
    // after the position exist: the holder keeps those and nothing else.
    const Bytes profile = FullProfile();
    // Ten filler bytes come before the profile, and the position skips them.
    TMemoryStream stream(Concat({Bytes(10, 0xEE), profile}));
    stream.SetPosition(10);
    TQvICC holder;
    holder.LoadFromStream(stream, true);
    EXPECT_EQ(RawOf(holder), profile);
    EXPECT_EQ(holder.Description(), "Test description");
}

struct DamagedStream {
    const char* name;
    Bytes bytes;
};

TEST(QvICC, DamagedLengthPrefixRaisesAndLeavesTheHolderEmpty) {
    // The four cases are: fewer than the four prefix bytes; four 0xFF bytes, which as a signed
    // count give -1; a count larger than the 100 bytes that follow; and a count far larger than
    // the 10 bytes that follow.
    const DamagedStream streams[] = {
        {"no prefix", {1, 0}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}},
        {"truncated", Concat({Bytes{0x00, 0x10, 0, 0}, Bytes(100, 1)})},
        {"absurd length", Concat({Bytes{0xFF, 0xFF, 0xFF, 0x7F}, Bytes(10, 1)})},
    };
    for (const DamagedStream& damaged : streams) {
        SCOPED_TRACE(damaged.name);
        TQvICC holder;
        holder.Assign_sRGBProfile();
        TMemoryStream stream(damaged.bytes);
        EXPECT_THROW(holder.LoadFromStream(stream, false), EQvException);
        // Unlike a missing file, a damaged stream drops the earlier sRGB profile.
        EXPECT_EQ(holder.RawLength(), 0);
        EXPECT_FALSE(holder.IsValid());
    }
}

TEST(QvICC, ReloadingReplacesEverything) {
    TQvICC holder;
    holder.Assign_CMYKProfile();
    EXPECT_EQ(holder.InputColorSpace(), "CMYK");
    holder.Assign_sRGBProfile();
    // 3144 is the byte length of the built-in sRGB profile. This checks that none of the CMYK
    // bytes remain after the reload.
    EXPECT_EQ(holder.RawLength(), 3144);
    EXPECT_EQ(holder.InputColorSpace(), "RGB ");
    EXPECT_EQ(holder.OutputColorSpace(), "XYZ ");
    EXPECT_EQ(holder.IsValid(), HasColorSystem);
}

#ifdef _WIN32
// Whether the colour system still has `handle` open.
bool PlatformHandleOpen(std::uintptr_t handle) {
    // A successful header read counts as proof that the handle is still open.
    PROFILEHEADER header{};
    return GetColorProfileHeader(reinterpret_cast<HPROFILE>(handle), &header) != FALSE;
}

// The header's colour space signatures "RGB " and "CMYK" as the colour
// system gives them (icm.h spells them as multi-character constants).
constexpr DWORD RgbSpace = 0x52474220;
// Compared with the header's phDataColorSpace to confirm which bytes the colour system opened.
constexpr DWORD CmykSpace = 0x434D594B;

// The data colour space of the profile open as `handle`, as the colour
// system read it.
std::optional<DWORD> PlatformColorSpace(std::uintptr_t handle) {
    PROFILEHEADER header{};
    if (!GetColorProfileHeader(reinterpret_cast<HPROFILE>(handle), &header)) return std::nullopt;
    return header.phDataColorSpace;
}

TEST(QvICC, ThePlatformProfileIsOpenedOnceOnFirstNeedFromTheBytesHeldNow) {
    TQvICC holder;
    // PlatformProfile converts to false when it holds no handle.
    EXPECT_FALSE(holder.PlatformProfile()) << "an empty holder has nothing to open";
    holder.Assign_sRGBProfile();
    const std::uintptr_t first = holder.PlatformProfile().Get();
    ASSERT_NE(first, 0u);
    // A second call returns the same handle, so the profile is opened once and kept.
    EXPECT_EQ(holder.PlatformProfile().Get(), first) << "opened once";
    EXPECT_TRUE(holder.IsValid());
    EXPECT_EQ(PlatformColorSpace(first), RgbSpace);

    // A second load closes the first handle before anything opens the new bytes.
    holder.Assign_CMYKProfile();
    EXPECT_FALSE(PlatformHandleOpen(first));
    const std::uintptr_t second = holder.PlatformProfile().Get();
    ASSERT_NE(second, 0u);
    EXPECT_EQ(PlatformColorSpace(second), CmykSpace);

    holder.Clear();
    EXPECT_FALSE(PlatformHandleOpen(second));
    EXPECT_FALSE(holder.PlatformProfile()) << "a cleared holder opens nothing";
    EXPECT_FALSE(holder.IsValid());

    // The handle is kept outside the block so it can be probed after doomed is destroyed.
    std::uintptr_t destroyed = 0;
    {
        TQvICC doomed;
        doomed.Assign_AdobeRGB1998();
        destroyed = doomed.PlatformProfile().Get();
        ASSERT_TRUE(PlatformHandleOpen(destroyed));
    }
    EXPECT_FALSE(PlatformHandleOpen(destroyed)) << "destruction closes the profile";
}

TEST(QvICC, IsValidGivesThePlatformsAnswerEveryTime) {
    const Bytes junk(200, 0x5A);
    const Bytes bareHeader = ProfileBuilder().Build();
    struct Case {
        const char* name;
        const Bytes* bytes;  // null for the built-in sRGB profile
        bool valid;
    };
    const Case cases[] = {
        {"the built-in sRGB profile", nullptr, true},
        {"junk", &junk, false},
        {"a header without its required tags", &bareHeader, false},
    };
    // Each case uses a fresh holder, so no answer carries over from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQvICC holder;
        if (c.bytes) {
            holder.LoadFromBuffer(c.bytes->data(), static_cast<std::int32_t>(c.bytes->size()));
        } else {
            holder.Assign_sRGBProfile();
        }
        EXPECT_EQ(holder.IsValid(), c.valid);
        // Asking twice checks that repeated calls give the same answer.
        EXPECT_EQ(holder.IsValid(), c.valid) << "asked again";
    }
}
#endif

}  // namespace
