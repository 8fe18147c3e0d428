#include "ui/PopupMenu.h"

#include <optional>
#include <utility>

#include "core/WinHandles.h"
#include "ui/HiddenWindow.h"
#include "ui/WinControl.h"

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem& TPopupMenu::Add(std::wstring Caption, TNotifyEvent OnClick) {
    TMenuItem& item = MakeOwned<TMenuItem>(*this);
    item.SetCaption(std::move(Caption));
    item.OnClick = std::move(OnClick);
    fItems.push_back(&item);
    return item;
}

void TPopupMenu::SetPopupComponent(TComponent* value) {
    if (value == fPopupComponent) return;
    if (fPopupComponent) RemoveFreeNotification(fPopupComponent);
    fPopupComponent = value;
    if (value) FreeNotification(value);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == fPopupComponent) fPopupComponent = nullptr;
}

HWND TPopupMenu::OwnerWindow() const {
    if (auto* control = dynamic_cast<TWinControl*>(fPopupComponent); control && control->HandleAllocated()) {
        return control->Handle();
    }
    return GetActiveWindow();
}

void TPopupMenu::Popup(int X, int Y) {
    fPopupPoint = {X, Y};
    if (OnPopup) OnPopup(*this);
    const UniqueMenu menu(CreatePopupMenu());
    if (!menu) return;
    // Command ids are the item positions plus one: TrackPopupMenu answers 0
    // for no choice.
    for (std::size_t index = 0; index < fItems.size(); ++index) {
        const TMenuItem& item = *fItems[index];
        const UINT flags = MF_STRING | (item.Enabled() ? MF_ENABLED : MF_GRAYED);
        AppendMenuW(menu.Get(), flags, index + 1, item.Caption().c_str());
    }
    HWND owner = OwnerWindow();
    // TrackPopupMenu needs a window of this thread; without one a hidden
    // window serves for as long as the menu is shown.
    std::optional<THiddenWindow> fallback;
    if (!owner) {
        fallback.emplace([](UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(); });
        owner = fallback->Handle();
    }
    // The owner must be in the foreground for the menu to close when the
    // user clicks elsewhere.
    SetForegroundWindow(owner);
    const auto chosen =
        static_cast<UINT>(TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, X, Y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    if (chosen == 0 || chosen > fItems.size()) return;
    TMenuItem& item = *fItems[chosen - 1];
    if (item.OnClick) item.OnClick(item);
}
