/*
 * Gives each windowed control one Win32 window, made only when needed and linked both ways: the
 * object holds the handle, and the window holds the object pointer in GWLP_USERDATA. Windows of
 * the program's own class are linked at WM_NCCREATE through the creation parameter; system-class
 * windows are subclassed after CreateWindowExW, with their old procedure kept in fDefWndProc for
 * DefaultHandler. StandardWndProc passes every linked message to the virtual WndProc, which
 * reflects child notifications back to the child, keeps bounds in step with the window and unlinks
 * at WM_NCDESTROY. Children sit in fControls in join order, and windowed ones also in fTabList,
 * whose order ApplyTabOrder imposes on the windows' z-order. Alignment waits while loading or
 * disabled, and fAligning keeps it from re-entering itself.
 */
#include "ui/WinControl.h"

#include <algorithm>

#include "core/QvException.h"
#include "core/SystemError.h"
#include "ui/ExceptionHandling.h"

namespace {

// Child window identifiers: WM_MEASUREITEM names its control only by one.
UINT NextControlId() {
    // Counts from 100 and starts again at 100 before reaching 0xFFFF, so ids stay within
    // 100..0xFFFE: after 0xFFFE is handed out, the next call resets and returns 100.
    static UINT next = 100;
    if (next == 0xFFFF) next = 100;
    return next++;
}

// Registers one of the program's own window classes on first use. A class
// that the system already knows is left alone: its windows are subclassed.
void RegisterOwnWindowClass(const TCreateParams& params, WNDPROC procedure) {
    // The program's own classes are looked up first, then the system's (null instance), such as
    // "LISTBOX". A class registers only once per name, so ClassStyle and Cursor from later calls
    // are ignored.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, params.ClassName.c_str(), &existing)) return;
    if (GetClassInfoExW(nullptr, params.ClassName.c_str(), &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = params.ClassStyle;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = params.Cursor;
    windowClass.lpszClassName = params.ClassName.c_str();
    if (!RegisterClassExW(&windowClass)) {
        throw EQvException(L"Cannot register the window class " + params.ClassName + L". " +
                           SystemErrorMessage(GetLastError()));
    }
}

// Sets a flag for the time of one scope, also when it is left by an exception.
class FlagScope {
public:
    // The destructor sets false, not the earlier value; Realign enters RealignNow only while
    // fAligning is false, so these scopes never nest.
    explicit FlagScope(bool& flag) : fFlag(flag) { fFlag = true; }
    ~FlagScope() { fFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& fFlag;
};

}  // namespace

// The id is fixed for the object's life and reused by every window it makes, so WM_MEASUREITEM
// reflection still matches after RecreateWnd.
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), fControlId(NextControlId()) {}

TWinControl::~TWinControl() {
    // In the base destructor the virtual DestroyWnd resolves to TWinControl's own, whatever the
    // derived class.
    DestroyHandle();
    // Children live on (their owner frees them) but lose this parent; they
    // are not told, as this one is half destroyed.
    for (TControl* control : fControls) {
        control->fParent = nullptr;
        control->fShowing = false;
    }
}

void TWinControl::HandleNeeded() {
    if (fWindow) return;
    // A parent makes its children's windows with its own.
    if (Parent()) Parent()->HandleNeeded();
    // The parent's CreateHandle makes each child that lacks a window, this one included; it has
    // then also applied the tab order.
    if (fWindow) return;
    CreateHandle();
    // A window made on its own goes into its place among its siblings.
    if (Parent()) Parent()->ApplyTabOrder();
}

HWND TWinControl::Handle() {
    HandleNeeded();
    return fWindow.Get();
}

void TWinControl::CreateHandle() {
    CreateWnd();
    for (TControl* control : fControls) {
        // Only children without a window are made; each CreateHandle recurses into that child's
        // own children.
        if (auto* child = dynamic_cast<TWinControl*>(control); child && !child->fWindow) child->CreateHandle();
    }
    // Runs once every child window exists, so the whole sibling order is set in one pass.
    ApplyTabOrder();
}

void TWinControl::DestroyHandle() {
    if (!fWindow) return;
    // Children first, so that each keeps its own state before its window goes.
    for (TControl* control : fControls) {
        // Children without a window return at once from their own DestroyHandle.
        if (auto* child = dynamic_cast<TWinControl*>(control)) child->DestroyHandle();
    }
    DestroyWnd();
}

void TWinControl::RecreateWnd() {
    if (!fWindow) return;
    DestroyHandle();
    CreateHandle();
    // The new window's z-order has no link to its tab position until the parent applies the order
    // again.
    if (Parent()) Parent()->ApplyTabOrder();
}

void TWinControl::CreateParams(TCreateParams& Params) const {
    Params.ClassName = L"ChromadexWinControl";
    // fText holds the text kept by DestroyWnd or set while there was no window, so a recreated
    // window shows it again.
    Params.Caption = fText;
    Params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (Parent()) {
        Params.Style |= WS_CHILD;
        // Uses the parent's window as it stands; HandleNeeded makes the parent's window before
        // this one.
        Params.WndParent = Parent()->fWindow.Get();
    }
    if (Visible()) Params.Style |= WS_VISIBLE;
    if (fTabStop) Params.Style |= WS_TABSTOP;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    // The cursor only matters when the class is first registered.
    Params.Cursor = LoadCursorW(nullptr, IDC_ARROW);
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    RegisterOwnWindowClass(params, &TWinControl::StandardWndProc);
    // For a child window the HMENU argument carries the control id, which WM_MEASUREITEM reports;
    // a top-level window gets no menu.
    const auto menuOrId =
        (params.Style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(fControlId)) : nullptr;
    // Our own classes link the window at WM_NCCREATE, through the last argument.
    const HWND window = CreateWindowExW(params.ExStyle, params.ClassName.c_str(), params.Caption.c_str(), params.Style,
                                        params.X, params.Y, params.Width, params.Height, params.WndParent, menuOrId,
                                        GetModuleHandleW(nullptr), this);
    if (!window) {
        throw EQvException(L"Cannot create a window of class " + params.ClassName + L". " +
                           SystemErrorMessage(GetLastError()));
    }
    // A window of our own classes was linked at WM_NCCREATE; a system one is
    // subclassed now.
    if (fWindow.Get() != window) {
        // The user data is stored before the procedure is swapped, so the first message through
        // StandardWndProc already finds the object.
        fWindow.Reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        fDefWndProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::StandardWndProc)));
    }
    // FALSE: the new window is not redrawn just for its font.
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
}

void TWinControl::DestroyWnd() {
    // Reads the text from the window while it still exists, so Text() and the next CreateWnd see
    // it.
    fText = Text();
    // Not fWindow.Reset(): the window must stay known while it receives its
    // last messages; WM_NCDESTROY lets go of it.
    DestroyWindow(fWindow.Get());
    fWindow.Reset();
}

void TWinControl::Unlink() {
    // Detach empties fWindow without destroying the window, which is already being destroyed.
    const HWND window = fWindow.Detach();
    // Any later message to this handle finds no object and goes to DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (fDefWndProc) {
        // A subclassed system window gets its own procedure back.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fDefWndProc));
        fDefWndProc = nullptr;
    }
}

LRESULT CALLBACK TWinControl::StandardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE find no object and get DefWindowProcW below.
    if (!self && message == WM_NCCREATE) {
        // lpCreateParams is the `this` that CreateWnd passed to CreateWindowExW.
        self = static_cast<TWinControl*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        // fWindow is set before CreateWindowExW returns, which is how CreateWnd tells a linked
        // window from one to subclass.
        self->fWindow.Reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    // No exception may unwind through the system's frames.
    try {
        return self->WndProc(message, wParam, lParam);
    } catch (...) {
        HandleException();
        // The message counts as handled, with result 0.
        return 0;
    }
}

TWinControl* TWinControl::FromHandle(HWND window) {
    // Other windows may keep anything in their user data: only ours are read.
    if (!window || GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&StandardWndProc)) {
        return nullptr;
    }
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Depth first: children A (holding A1 and A2) and B give A, A1, A2, B. Controls without a window
// are listed too.
std::vector<TWinControl*> TWinControl::TabOrderList() const {
    std::vector<TWinControl*> list;
    for (TWinControl* child : fTabList) {
        list.push_back(child);
        const std::vector<TWinControl*> inner = child->TabOrderList();
        list.insert(list.end(), inner.begin(), inner.end());
    }
    return list;
}

LRESULT TWinControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed system control goes through its class's procedure by CallWindowProcW.
    if (fDefWndProc) return CallWindowProcW(fDefWndProc, fWindow.Get(), message, wParam, lParam);
    return DefWindowProcW(fWindow.Get(), message, wParam, lParam);
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
            // Falls through to DefaultHandler when no child matched the message.
            if (const std::optional<LRESULT> result = ReflectToChild(message, wParam, lParam)) return *result;
            break;
        case WM_ERASEBKGND:
            // Only the program's own class paints its background with Brush(); a system control
            // erases itself. Returning 1 reports the background erased.
            if (!fDefWndProc) {
                RECT client;
                GetClientRect(fWindow.Get(), &client);
                FillRect(reinterpret_cast<HDC>(wParam), &client, Brush());
                return 1;
            }
            break;
        case WM_WINDOWPOSCHANGED:
            // Not returned: the message still goes on to DefaultHandler.
            UpdateBoundsFromWindow();
            break;
        case WM_NCDESTROY: {
            // The window handles its last message before the object lets go of it.
            const LRESULT result = DefaultHandler(message, wParam, lParam);
            Unlink();
            return result;
        }
        default:
            // A reflected message the child does not handle: what the
            // parent's default procedure would have answered.
            if (message >= ReflectedMessageBase && message < ReflectedMessageBase + WM_USER) return 0;
            break;
    }
    return DefaultHandler(message, wParam, lParam);
}

std::optional<LRESULT> TWinControl::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND from = nullptr;
    std::optional<UINT> id;
    switch (message) {
        case WM_COMMAND:
            // For menu and accelerator commands lParam is null, so nothing is reflected.
            from = reinterpret_cast<HWND>(lParam);
            break;
        case WM_NOTIFY:
            from = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Owner-drawn menu items belong to no child control.
            if (item->CtlType != ODT_MENU) from = item->hwndItem;
            break;
        }
        case WM_MEASUREITEM: {
            // Sent during the child's CreateWindowEx, before its window is known.
            const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
            if (item->CtlType != ODT_MENU) id = item->CtlID;
            break;
        }
        default:
            break;
    }
    if (!from && !id) return std::nullopt;
    // Only windowed children are searched, by handle or, for WM_MEASUREITEM, by control id.
    for (TWinControl* child : fTabList) {
        if ((from && child->fWindow.Get() == from) || (id && child->fControlId == *id)) {
            // Perform calls the child's WndProc directly, not through its window.
            return child->Perform(ReflectedMessage(message), wParam, lParam);
        }
    }
    return std::nullopt;
}

void TWinControl::UpdateBoundsFromWindow() {
    RECT bounds;
    // Screen coordinates; without a parent window they are stored as they are.
    GetWindowRect(fWindow.Get(), &bounds);
    if (Parent() && Parent()->fWindow) {
        // Two points, the top-left and bottom-right corners, go into the parent's client
        // coordinates.
        MapWindowPoints(nullptr, Parent()->fWindow.Get(), reinterpret_cast<POINT*>(&bounds), 2);
    }
    // Compared with the old size before StoreBounds: a 200x100 control that only moves does not
    // realign, one widened to 220 does.
    const bool resized = bounds.right - bounds.left != Width() || bounds.bottom - bounds.top != Height();
    StoreBounds(bounds);
    if (resized) Realign();
}

std::wstring TWinControl::Text() const {
    if (!fWindow) return fText;
    // One more for the terminating null; a length of 5 gives a buffer of 6.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(fWindow.Get())) + 1, L'\0');
    // Trims to the count actually copied, which can be shorter than the reported length.
    text.resize(static_cast<std::size_t>(GetWindowTextW(fWindow.Get(), text.data(), static_cast<int>(text.size()))));
    return text;
}

void TWinControl::SetText(std::wstring value) {
    fText = std::move(value);
    if (fWindow) SetWindowTextW(fWindow.Get(), fText.c_str());
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->fTabList;
    // With a parent this control is in its fTabList, since InsertControl adds every windowed
    // child.
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int value) {
    if (!Parent()) return;
    auto& list = Parent()->fTabList;
    const int last = static_cast<int>(list.size()) - 1;
    // With three siblings, 7 becomes 2 and -1 becomes 0. After the erase below, index 2 is the
    // end, so inserting there is valid.
    value = std::clamp(value, 0, last);
    std::erase(list, this);
    list.insert(list.begin() + value, this);
    Parent()->ApplyTabOrder();
}

void TWinControl::SetTabStop(bool value) {
    if (value == fTabStop) return;
    fTabStop = value;
    if (!fWindow) return;
    const LONG_PTR style = GetWindowLongPtrW(fWindow.Get(), GWL_STYLE);
    // Changes the live style directly rather than recreating the window.
    SetWindowLongPtrW(fWindow.Get(), GWL_STYLE, value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
}

void TWinControl::ApplyTabOrder() {
    // Dialog navigation follows the z-order of the children.
    HWND after = HWND_TOP;
    for (TWinControl* child : fTabList) {
        if (!child->fWindow) continue;
        // The first child goes to the top and each next one just below the one before; children
        // without a window are skipped.
        SetWindowPos(child->fWindow.Get(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = child->fWindow.Get();
    }
}

void TWinControl::InsertControl(TControl& control) {
    fControls.push_back(&control);
    auto* child = dynamic_cast<TWinControl*>(&control);
    // Every windowed child joins the tab order at the end.
    if (child) fTabList.push_back(child);
    // A loading child gets its window later, in its own Loaded.
    if (child && fWindow && !child->IsLoading()) {
        child->CreateHandle();
        ApplyTabOrder();
    }
    Realign();
}

void TWinControl::RemoveControl(TControl& control) {
    // During the control's destruction its window is gone already and it is
    // no longer a TWinControl; the pointers are compared as TControl.
    if (auto* child = dynamic_cast<TWinControl*>(&control)) child->DestroyHandle();
    std::erase(fControls, &control);
    std::erase_if(fTabList, [&](TWinControl* child) { return static_cast<TControl*>(child) == &control; });
    Realign();
}

RECT TWinControl::ClientRect() const {
    RECT client{};
    if (fWindow) {
        GetClientRect(fWindow.Get(), &client);
        return client;
    }
    TCreateParams params;
    CreateParams(params);
    RECT frame{};
    // On an empty rectangle this gives the frame's size; a style with a frame 2 pixels wider makes
    // a 100-wide control 98 wide inside, and max keeps tiny controls at 0.
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    client.right = std::max(0L, Width() - (frame.right - frame.left));
    client.bottom = std::max(0L, Height() - (frame.bottom - frame.top));
    return client;
}

void TWinControl::Realign() {
    if (IsLoading() || fAlignDisabled > 0) {
        // Remembered so EnableAlign or a later Realign runs it.
        fAlignPending = true;
        return;
    }
    // Placing the children asks for another alignment, which this one covers.
    if (fAligning) return;
    RealignNow();
}

void TWinControl::EnableAlign() {
    // Only the EnableAlign that brings the count back to zero runs a waiting alignment.
    if (--fAlignDisabled == 0 && fAlignPending) Realign();
}

void TWinControl::RealignNow() {
    const FlagScope aligning(fAligning);
    fAlignPending = false;
    std::vector<TControl*> shown;
    std::vector<TAlignedItem> items;
    for (TControl* control : fControls) {
        // Hidden controls and those with alNone keep their own bounds.
        if (!control->Visible() || control->Align() == TAlign::alNone) continue;
        shown.push_back(control);
        items.push_back({control->Align(), control->BoundsRect()});
    }
    // One rectangle per item in the same order, which is why placed and shown share an index.
    const std::vector<RECT> placed = ArrangeAligned(ClientRect(), items);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const RECT& bounds = placed[index];
        // A windowed child's BoundsChanged aligns its own children; this control's own Realign
        // returns at once while fAligning is set.
        shown[index]->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    }
}

void TWinControl::ChangeScale(int newDpi, int oldDpi) {
    // Scaling this control and each child would each ask for alignment; holding it off leaves one
    // pass at EnableAlign.
    DisableAlign();
    TControl::ChangeScale(newDpi, oldDpi);
    ScaleChildren(newDpi, oldDpi);
    EnableAlign();
}

void TWinControl::ScaleChildren(int newDpi, int oldDpi) {
    for (TControl* control : fControls) control->ChangeScale(newDpi, oldDpi);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // The window is made only if the parent already has one; otherwise it comes with the parent's.
    if (Parent() && Parent()->HandleAllocated()) HandleNeeded();
    // Runs the alignment held back while loading.
    Realign();
}

void TWinControl::BoundsChanged() {
    if (fWindow) {
        // The window's WM_WINDOWPOSCHANGED then reads the bounds back through
        // UpdateBoundsFromWindow.
        SetWindowPos(fWindow.Get(), nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Realign();
}

void TWinControl::VisibleChanged() {
    // SW_SHOWNA shows the window without activating it.
    if (fWindow) ShowWindow(fWindow.Get(), Visible() ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::UpdateShowing() {
    const bool before = Showing();
    TControl::UpdateShowing();
    // Children are told only when this control's own showing state changed.
    if (Showing() == before) return;
    // A child's handler may add or remove controls: only those still here are told.
    const std::vector<TControl*> children = fControls;
    for (TControl* control : children) {
        if (std::find(fControls.begin(), fControls.end(), control) != fControls.end()) control->UpdateShowing();
    }
}

bool TWinControl::ShownWithoutParent() const { return fWindow && IsWindowVisible(fWindow.Get()); }

void TWinControl::FontChanged() {
    // TRUE redraws at once, unlike at creation.
    if (fWindow) SendMessageW(fWindow.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
    for (TControl* control : fControls) {
        // Only children that follow the parent's font are told; each passes it on to its own
        // children.
        if (control->ParentFont()) control->FontChanged();
    }
}

void TWinControl::ColorChanged() {
    // Erasing lets WM_ERASEBKGND repaint with the new brush.
    if (fWindow) InvalidateRect(fWindow.Get(), nullptr, TRUE);
    for (TControl* control : fControls) {
        if (control->ParentColor()) control->ColorChanged();
    }
}
