/*
 * Tests of system image lists and file icons. They check how the DPI scale and the global DPI
 * setting choose between SHIL_SMALL and SHIL_LARGE, that SystemImageList wraps the shell's shared
 * list in a TImageList that shares its images and leaves the list alive when destroyed, that
 * TreeSystemImageList gives the shared lists, and that FileIconIndex hands out an index and an
 * icon it owns. The expected pixel sizes are those at 96 dots per inch.
 */
#include "shell/SystemIcons.h"

#include <gtest/gtest.h>

#include <commoncontrols.h>
#include <shellapi.h>

#include <memory>

#include "ShellTestSupport.h"
#include "core/GlobalSettings.h"
#include "ui/Bitmap.h"

namespace {

class SystemIconsTest : public ComTest {
protected:
    // The DPI setting is global, so it is put back to the default qvdsEnabled after every test,
    // even one that failed midway.
    void TearDown() override { SetDPIScaling(qvdsEnabled); }
};

int IconWidth(HIMAGELIST list) {
    int width = 0;
    int height = 0;
    // The lists are square, so only the width is returned; it stays 0 if the handle gives no size.
    ImageList_GetIconSize(list, &width, &height);
    return width;
}

// The handle the shell gives now for `sizeClass`, without our wrapper.
HIMAGELIST ShellListNow(int sizeClass) {
    ComPtr<IImageList> list;
    // An IImageList pointer from SHGetImageList can be used as an HIMAGELIST. The handle is
    // returned after the ComPtr lets go of its reference, and the tests compare it later.
    if (FAILED(SHGetImageList(sizeClass, IID_IImageList, list.PutVoid()))) return nullptr;
    return reinterpret_cast<HIMAGELIST>(list.Get());
}

// With scaling enabled the scale is dpi / 96: 144 gives 1.5 and 191 gives about 1.99, both small,
// while 192 gives 2.0 and picks large. With qvdsDisabledInternalEx the scale stays 1.0 at any dpi,
// so the class is always small.
TEST_F(SystemIconsTest, SizeClassFollowsDpiScaleAndGlobalSetting) {
    EXPECT_EQ(DPIScaling(), qvdsEnabled) << "the default";
    struct Case {
        const char* name;
        TQvDPIScaling scaling;
        int pixelsPerInch;
        double scale;
        int sizeClass;
    } cases[] = {
        {"96 dpi", qvdsEnabled, 96, 1.0, SHIL_SMALL},
        {"150 %", qvdsEnabled, 144, 1.5, SHIL_SMALL},
        {"just below 200 %", qvdsEnabled, 191, 191 / 96.0, SHIL_SMALL},
        {"200 %", qvdsEnabled, 192, 2.0, SHIL_LARGE},
        {"300 %", qvdsEnabled, 288, 3.0, SHIL_LARGE},
        {"200 % with scaling disabled", qvdsDisabledInternalEx, 192, 1.0, SHIL_SMALL},
        {"300 % with scaling disabled", qvdsDisabledInternalEx, 288, 1.0, SHIL_SMALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDPIScaling(c.scaling);
        EXPECT_DOUBLE_EQ(DpiScale(c.pixelsPerInch), c.scale);
        EXPECT_EQ(SizeClassForDpiScale(DpiScale(c.pixelsPerInch)), c.sizeClass);
    }
}

// At 96 dots per inch, as under Wine; Windows at other resolutions gives
// other sizes.
TEST_F(SystemIconsTest, SystemImageListWrapsSharedListWithoutDestroyingIt) {
    struct Case {
        const char* name;
        int sizeClass;
        int iconSize;
    } cases[] = {
        {"small", SHIL_SMALL, 16},
        {"large", SHIL_LARGE, 32},
        {"extra-large", SHIL_EXTRALARGE, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TImageList> list;
        ASSERT_TRUE(SystemImageList(list, c.sizeClass));
        ASSERT_TRUE(list);
        const HIMAGELIST handle = list->Handle();
        EXPECT_TRUE(list->ShareImages());
        EXPECT_EQ(list->BkColor(), CLR_NONE);
        EXPECT_EQ(list->Width(), c.iconSize);
        EXPECT_EQ(list->Height(), c.iconSize);

        // Destroying the wrapper must leave the shell handing out the same, still working, list.
        list.reset();
        EXPECT_EQ(ShellListNow(c.sizeClass), handle) << "the shell's list was replaced";
        EXPECT_EQ(IconWidth(handle), c.iconSize) << "the shell's list was destroyed";
    }
}

TEST_F(SystemIconsTest, SystemImageListReusesObjectAndLetsGoOfItsOwnList) {
    // The object starts with its own 20 × 20 list, so the call must replace the handle on this
    // same object rather than make a new one.
    auto list = std::make_unique<TImageList>();
    TImageList* const object = list.get();
    list->SetHandle(ImageList_Create(20, 20, ILC_COLOR32, 1, 1));
    ASSERT_TRUE(SystemImageList(list, SHIL_SMALL));
    EXPECT_EQ(list.get(), object);
    EXPECT_EQ(list->Handle(), ShellListNow(SHIL_SMALL));
    EXPECT_TRUE(list->ShareImages());

    // Switching the same object to the large class must not destroy the small shared list it held
    // before.
    ASSERT_TRUE(SystemImageList(list, SHIL_LARGE)) << "a second class, on the same object";
    EXPECT_EQ(list->Width(), 32);
    EXPECT_EQ(IconWidth(ShellListNow(SHIL_SMALL)), 16) << "the first shell list is still alive";
}

TEST_F(SystemIconsTest, UnknownSizeClassFailsAndLeavesVariableAlone) {
    constexpr int kUnknownClass = 99;
    std::unique_ptr<TImageList> none;
    // An unknown class fails and leaves an empty pointer empty.
    EXPECT_FALSE(SystemImageList(none, kUnknownClass));
    EXPECT_FALSE(none);

    std::unique_ptr<TImageList> list;
    ASSERT_TRUE(SystemImageList(list, SHIL_SMALL));
    const HIMAGELIST before = list->Handle();
    // An unknown class fails and leaves an existing list's handle as it was.
    EXPECT_FALSE(SystemImageList(list, kUnknownClass));
    EXPECT_EQ(list->Handle(), before);
}

TEST_F(SystemIconsTest, TreeSystemImageListGivesShellListsOfBothSizes) {
    // true asks for the 16-pixel list and false for the 32-pixel one.
    const HIMAGELIST small = TreeSystemImageList(nullptr, true);
    const HIMAGELIST large = TreeSystemImageList(nullptr, false);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(IconWidth(small), 16);
    EXPECT_EQ(IconWidth(large), 32);
    EXPECT_EQ(TreeSystemImageList(nullptr, true), small) << "the same shared list each time";
}

TEST_F(SystemIconsTest, FileIconIndexGivesIndexAndOwnedIcon) {
    ShellTempFolder folder;
    for (const wchar_t* name : {L"profile.icc", L"notes.txt"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const std::wstring path = folder.MakeFile(name, "bytes");
        std::optional<FileIcon> icon = FileIconIndex(path);
        ASSERT_TRUE(icon);
        EXPECT_GE(icon->Index, 0);
        ASSERT_TRUE(icon->Icon);
        ICONINFO info{};
        // GetIconInfo creates copies of the colour and mask bitmaps; the two UniqueBitmap objects
        // below delete them.
        ASSERT_TRUE(GetIconInfo(icon->Icon.Get(), &info));
        const UniqueBitmap colour(info.hbmColor);
        const UniqueBitmap mask(info.hbmMask);
        const HICON handle = icon->Icon.Get();
        // Resetting the optional destroys the FileIcon, and the following GetIconInfo must then
        // fail on the old handle.
        icon.reset();
        EXPECT_FALSE(GetIconInfo(handle, &info)) << "the icon was not destroyed";
    }
}

TEST_F(SystemIconsTest, FileIconIndexOfMissingFileGivesNothing) {
    ShellTempFolder folder;
    EXPECT_FALSE(FileIconIndex(folder.PathOf(L"missing.icc")));
}

}  // namespace
