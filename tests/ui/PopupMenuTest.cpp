#include "ui/PopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Form.h"

namespace {

// What the timer below does once the menu is on the screen.
std::vector<WORD> gKeys;
HWND gKeyWindow = nullptr;
bool gMenuSeen = false;

// Types gKeys into the first visible popup menu, or ends it when there are
// none. The keys are posted to a window of the menu's thread, whose modal
// loop reads the whole thread's queue: keys sent as input would go to the
// foreground window, another program's when tests run side by side.
void CALLBACK DriveVisibleMenu(HWND, UINT, UINT_PTR, DWORD) {
    const HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu) || gMenuSeen) return;
    gMenuSeen = true;
    if (gKeys.empty()) {
        EndMenu();
        return;
    }
    for (const WORD key : gKeys) {
        PostMessageW(gKeyWindow, WM_KEYDOWN, key, 1);
        PostMessageW(gKeyWindow, WM_KEYUP, key, 1 | (LPARAM{3} << 30));
    }
}

struct MenuForm {
    TForm form{nullptr};
    TPopupMenu& menu = TComponent::MakeOwned<TPopupMenu>(form);
    std::vector<std::wstring> clicked;

    MenuForm() {
        form.SetClientSize(200, 200);
        form.HandleNeeded();
        for (const wchar_t* caption : {L"First", L"Second", L"Third"}) {
            menu.Add(caption,
                     [this](TComponent& sender) { clicked.push_back(static_cast<TMenuItem&>(sender).Caption()); });
        }
    }

    // Pops the menu up while the timer types `keys`.
    void PopupWith(std::vector<WORD> keys) {
        gKeys = std::move(keys);
        gKeyWindow = form.Handle();
        gMenuSeen = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveVisibleMenu);
        menu.Popup(40, 50);
        KillTimer(nullptr, timer);
    }
};

TEST(PopupMenu, TheChosenItemsHandlerRunsOnce) {
    MenuForm f;
    f.menu.SetPopupComponent(&f.form);
    f.PopupWith({VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_TRUE(gMenuSeen);
    EXPECT_EQ(f.clicked, std::vector<std::wstring>{L"Second"});
    EXPECT_EQ(f.menu.PopupPoint().x, 40);
    EXPECT_EQ(f.menu.PopupPoint().y, 50);
}

TEST(PopupMenu, ADismissedMenuRunsNothing) {
    MenuForm f;
    f.PopupWith({});
    EXPECT_TRUE(gMenuSeen);
    EXPECT_TRUE(f.clicked.empty());
}

TEST(PopupMenu, ThePopupComponentIsForgottenWhenDestroyed) {
    MenuForm f;
    TForm& other = TComponent::MakeOwned<TForm>(f.form);
    f.menu.SetPopupComponent(&other);
    f.form.DestroyComponent(other);
    EXPECT_EQ(f.menu.PopupComponent(), nullptr);
}

}  // namespace
