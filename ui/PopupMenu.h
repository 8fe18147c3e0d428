#pragma once

// A context menu of the application's own: captions with click handlers,
// shown at a screen point.

#include <windows.h>

#include <cassert>
#include <string>
#include <utility>
#include <vector>

#include "ui/Component.h"
#include "ui/Control.h"

// One command of a popup menu; its OnClick runs when the user chooses it.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

    const std::wstring& Caption() const { return fCaption; }
    void SetCaption(std::wstring value) { fCaption = std::move(value); }
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool value) { fEnabled = value; }

    TNotifyEvent OnClick;

private:
    std::wstring fCaption;
    bool fEnabled = true;
};

// The menu's items are components it owns, in the order they were added.
class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);

    TMenuItem& Add(std::wstring Caption, TNotifyEvent OnClick);
    int Count() const { return static_cast<int>(fItems.size()); }
    TMenuItem& Items(int index) const {
        assert(index >= 0 && index < Count());
        return *fItems[static_cast<std::size_t>(index)];
    }

    // The component that showed the menu last, so that click handlers
    // shared by several controls know which one was meant; cleared when it
    // is destroyed.
    TComponent* PopupComponent() const { return fPopupComponent; }
    void SetPopupComponent(TComponent* value);
    // The screen point of the last Popup.
    POINT PopupPoint() const { return fPopupPoint; }

    // Raised before the menu is shown.
    TNotifyEvent OnPopup;

    // Shows the menu at the screen point (X, Y) and waits for the user; the
    // chosen item's OnClick runs before it returns.
    virtual void Popup(int X, int Y);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The window the menu's messages go to: the popup component's, when it
    // is a control with a window, else the thread's active window.
    HWND OwnerWindow() const;

    std::vector<TMenuItem*> fItems;
    TComponent* fPopupComponent = nullptr;
    POINT fPopupPoint{0, 0};
};
