/*
 * Checks how TImageList reports a list's size and background colour, and when it destroys the list
 * it holds. An owned handle comes from UniqueImageList, a UniqueResource that destroys the list
 * itself, and the tests read it back through the raw ImageList_ functions. With shared images
 * switched on, the wrapper only borrows the handle. When the wrapper gives up an owned handle,
 * that handle must stay usable if it is set again.
 */
#include "ui/ImageList.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/UniqueResource.h"

namespace {

// UniqueResource needs the address of a function to use as its deleter, so ImageList_Destroy is
// wrapped in a noexcept function.
void DestroyImageList(HIMAGELIST list) noexcept { ImageList_Destroy(list); }
using UniqueImageList = UniqueResource<HIMAGELIST, &DestroyImageList>;

// Square 32-bit list with room for 1 image and a grow step of 1; it holds no images yet, so its
// image count is 0.
UniqueImageList MakeList(int size) { return UniqueImageList(ImageList_Create(size, size, ILC_COLOR32, 1, 1)); }

// With no handle, the sizes read 0 and a background colour set is not remembered: BkColor stays
// CLR_NONE.
TEST(ImageListTest, WithoutListReportsNothing) {
    TImageList list;
    EXPECT_EQ(list.Handle(), nullptr);
    EXPECT_EQ(list.Width(), 0);
    EXPECT_EQ(list.Height(), 0);
    list.SetBkColor(RGB(1, 2, 3));
    EXPECT_EQ(list.BkColor(), CLR_NONE);
}

TEST(ImageListTest, ReportsSizeAndKeepsBackgroundColour) {
    UniqueImageList own = MakeList(24);
    ASSERT_TRUE(own);
    TImageList list;
    // Sharing is switched on before the handle is given, so the wrapper never owns a list that
    // `own` also destroys.
    list.SetShareImages(true);
    list.SetHandle(own.Get());
    EXPECT_EQ(list.Width(), 24);
    EXPECT_EQ(list.Height(), 24);
    list.SetBkColor(RGB(1, 2, 3));
    EXPECT_EQ(list.BkColor(), RGB(1, 2, 3));
    list.SetBkColor(CLR_NONE);
    EXPECT_EQ(list.BkColor(), CLR_NONE);
}

TEST(ImageListTest, SharedListOutlivesTheObject) {
    UniqueImageList own = MakeList(16);
    ASSERT_TRUE(own);
    {
        TImageList list;
        list.SetShareImages(true);
        list.SetHandle(own.Get());
        // Dropping the handle and setting it again while shared must not destroy it either time.
        list.SetHandle(nullptr);
        list.SetHandle(own.Get());
    }
    EXPECT_EQ(ImageList_GetImageCount(own.Get()), 0);
    int width = 0;
    int height = 0;
    // The list must still answer after the wrapper is gone, because `own` is its only owner.
    EXPECT_TRUE(ImageList_GetIconSize(own.Get(), &width, &height)) << "the shared list was destroyed";
    EXPECT_EQ(width, 16);
}

TEST(ImageListTest, GivingBackTheSameOwnedHandleKeepsIt) {
    TImageList list;
    // Detach takes the list out of the UniqueImageList, so the wrapper becomes its only owner.
    list.SetHandle(MakeList(20).Detach());
    const HIMAGELIST handle = list.Handle();
    // Setting the handle the wrapper already owns must not destroy it as the old list being
    // replaced.
    list.SetHandle(handle);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list.Handle(), &width, &height));
    EXPECT_EQ(width, 20);
}

}  // namespace
