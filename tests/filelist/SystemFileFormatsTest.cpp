/*
 * Checks that the format registry built from the system's imaging decoders lists well-formed
 * extensions, offers a reader for the common raster formats and has no entry for formats without a
 * decoder. It also checks that the readable-image test and the all-images file filter follow what
 * that registry holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/FileFormatRegistry.h"
#include "core/SystemFileFormats.h"
#include "core/TextConvert.h"
#include "filelist/FileTest.h"
#include "filelist/ReadableImageFile.h"

// Wine 8 vs Windows: decoders for gif png bmp dds jpeg jxr tga tiff ico only; some split extensions with ";".

namespace {

TEST(SystemFileFormats, ReadersAreTheDecodersOfTheImagingComponent) {
    const FileFormatRegistry& registry = SystemFileFormats();
    std::string listed;
    for (const FileFormatEntry& entry : registry.Entries()) {
        for (const std::wstring& extension : entry.Extensions) {
            listed += ' ';
            listed += Utf16ToUtf8(extension);
            // Each extension must start with a dot, have more than the dot alone and hold no
            // comma, semicolon or space, so a decoder list that was split badly fails here.
            EXPECT_TRUE(extension.size() > 1 && extension[0] == L'.' &&
                        extension.find_first_of(L",; ") == std::wstring::npos)
                << "a badly split extension: \"" << Utf16ToUtf8(extension) << "\"";
        }
    }
    // The whole list is recorded with the test result, so a report shows what this machine
    // offered.
    RecordProperty("extensions", listed);

    for (const wchar_t* extension : {L".png", L".bmp", L".jpg", L".jpeg", L".gif", L".tif", L".tiff", L".ico"}) {
        const FileFormatEntry* entry = registry.FindByExtension(extension);
        ASSERT_NE(entry, nullptr) << Utf16ToUtf8(extension) << " not among:" << listed;
        EXPECT_TRUE(entry->ReaderPresent) << Utf16ToUtf8(extension);
    }
    // No decoder for these: the filter must not pretend.
    for (const wchar_t* extension : {L".icc", L".svg", L".pdf", L".txt", L".mp4"}) {
        EXPECT_EQ(registry.FindByExtension(extension), nullptr) << Utf16ToUtf8(extension);
    }
    // With no decoder behind them, these formats have no entry by code either, and no document
    // plugin is active.
    EXPECT_EQ(registry.FindByCode(SvgFormatCode), nullptr);
    EXPECT_EQ(registry.FindByCode(DocumentFormatCode), nullptr);
    EXPECT_EQ(registry.FindByCode(PluginVectorFormatCode), nullptr);
    EXPECT_FALSE(registry.DocumentPluginActive());
}

TEST(SystemFileFormats, ImageClassesListWhatTheMachineCanDecode) {
    // A capitalised extension such as .JPEG still counts as readable.
    EXPECT_TRUE(IsReadableImageFile(L"C:\\pictures\\Photo.JPEG", false));
    EXPECT_FALSE(IsReadableImageFile(L"C:\\profiles\\sRGB.icc", false));
    EXPECT_FALSE(IsReadableImageFile(L"C:\\drawings\\plan.svg", true));

    // The filter is built from the same registry, so only extensions that have an entry pass: .TIF
    // in capitals does and .icc does not.
    const FileTest images(TQvFolderFileTypes::qvfAllImages, L"", L"", L"", SystemFileFormats());
    EXPECT_TRUE(images.Passes(L"scan.TIF"));
    EXPECT_TRUE(images.Passes(L"icon.ico"));
    EXPECT_FALSE(images.Passes(L"clip.avi"));
    EXPECT_FALSE(images.Passes(L"sRGB.icc"));
}

}  // namespace
