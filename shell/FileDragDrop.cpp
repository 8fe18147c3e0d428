#include "shell/FileDragDrop.h"

#include "shell/DragDataObject.h"
#include "shell/DragImage.h"
#include "shell/DroppedFiles.h"
#include "ui/ExceptionHandling.h"
#include "ui/WinControl.h"

namespace {

POINT ToPoint(POINTL point) noexcept { return {point.x, point.y}; }

}  // namespace

TQvFileDragDrop::TQvFileDragDrop(TComponent* AOwner) : TComponent(AOwner) {}

TQvFileDragDrop::~TQvFileDragDrop() {
    fDropTargetHelper.Reset();
    DoRevokeDragDrop();
    if (fDropControl) RemoveFreeNotification(fDropControl);
}

void TQvFileDragDrop::SetDropControl(TWinControl* value) {
    if (value == fDropControl) return;
    DoRevokeDragDrop();
    if (fDropControl) RemoveFreeNotification(fDropControl);
    fDropControl = value;
    if (!fDropControl) {
        fEnableDropping = false;
        return;
    }
    FreeNotification(fDropControl);
    DoRegisterDragDrop();
}

void TQvFileDragDrop::SetEnableDropping(bool value) {
    if (value == fEnableDropping) return;
    if (value && !fDropControl) return;
    fEnableDropping = value;
    // Turning dropping off also ends the registration, so that the control
    // stops looking like a drop target at all.
    if (fEnableDropping) {
        DoRegisterDragDrop();
    } else {
        DoRevokeDragDrop();
    }
}

void TQvFileDragDrop::SetShowPreview(bool value) {
    if (value == fShowPreview) return;
    fShowPreview = value;
    if (fDropTargetHelper) fDropTargetHelper->Show(value);
}

void TQvFileDragDrop::DoRegisterDragDrop() {
    if (!fEnableDropping || !fDropControl || IsLoading()) return;
    const HWND window = fDropControl->Handle();
    // A registration of a window the control no longer has (it was made
    // again without a revoke in between) is given up by Register.
    if (fDropControlHandle.Window() == window) return;
    ThrowIfFailed(fDropControlHandle.Register(window, *static_cast<IDropTarget*>(this)));
}

void TQvFileDragDrop::DoRevokeDragDrop() { fDropControlHandle.Revoke(); }

void TQvFileDragDrop::Loaded() {
    TComponent::Loaded();
    DoRegisterDragDrop();
}

void TQvFileDragDrop::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove || AComponent != fDropControl) return;
    // The control is being destroyed: its window has gone already, and
    // with it the registration.
    DoRevokeDragDrop();
    fDropControl = nullptr;
    fEnableDropping = false;
}

TQvDragResult TQvFileDragDrop::InitiateDragging(const std::vector<std::wstring>& ssFilenames,
                                                TQvFileDragDropActions DragActions) {
    const ComPtr<IDataObject> data = ShellDataObjectFor(ssFilenames);
    if (!data) return TQvDragResult::qvdUnknown;
    const DWORD offered = OfferedEffects(DragActions);
    if (fShowPreview) {
        fDragSourceHelper = CreateDragSourceImage(*data, ssFilenames.front(), fPreviewWidth, fPreviewHeight);
    }
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(data.Get(), static_cast<IDropSource*>(this), offered, &effect);
    fDragSourceHelper.Reset();
    return DragResultOf(result, effect, offered);
}

DWORD TQvFileDragDrop::EffectForPoint(POINTL point, DWORD keyState, DWORD allowed) {
    // Only what the source allows is proposed: a move the source did not
    // offer would have it delete files that were only meant to be copied.
    DWORD effect = DropEffectForKeys(ActionsAllowedBy(fDropActions, allowed), keyState);
    if (fOnGetDragDropEffect) {
        TQvDropEffect chosen = DropEffectFromOle(effect);
        fOnGetDragDropEffect(*this, point.x, point.y, static_cast<std::int32_t>(keyState), chosen);
        effect = DropEffectToOle(chosen);
    }
    return (effect & ~allowed) ? DROPEFFECT_NONE : effect;
}

DWORD TQvFileDragDrop::ProposedEffect(POINTL point, DWORD keyState, DWORD allowed) noexcept {
    // Data without files is refused from the start, so OLE never drops it.
    if (!fDragHasFiles) return DROPEFFECT_NONE;
    try {
        return EffectForPoint(point, keyState, allowed);
    } catch (...) {
        HandleException();
        return DROPEFFECT_NONE;
    }
}

void TQvFileDragDrop::StartTargetImage(IDataObject* data, POINTL point, DWORD effect) noexcept {
    fDropTargetHelper.Reset();
    if (!fShowPreview || !data) return;
    ComPtr<IDropTargetHelper> helper = CreateDropTargetHelper();
    if (!helper) return;
    POINT screenPoint = ToPoint(point);
    // A failing image object never stops the drop; it is only let go.
    if (SUCCEEDED(helper->DragEnter(fDropControlHandle.Window(), data, &screenPoint, effect))) {
        fDropTargetHelper = std::move(helper);
    }
}

HRESULT STDMETHODCALLTYPE TQvFileDragDrop::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
    } else if (iid == IID_IDropSource) {
        *object = static_cast<IDropSource*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

ULONG STDMETHODCALLTYPE TQvFileDragDrop::AddRef() { return static_cast<ULONG>(-1); }

ULONG STDMETHODCALLTYPE TQvFileDragDrop::Release() { return static_cast<ULONG>(-1); }

HRESULT STDMETHODCALLTYPE TQvFileDragDrop::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    fDragHasFiles = data && OffersDroppedFiles(*data);
    *effect = ProposedEffect(point, keyState, *effect);
    try {
        if (fOnBeginFileDrop) fOnBeginFileDrop(*this);
    } catch (...) {
        HandleException();
    }
    StartTargetImage(data, point, *effect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TQvFileDragDrop::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    *effect = ProposedEffect(point, keyState, *effect);
    if (fDropTargetHelper) {
        POINT screenPoint = ToPoint(point);
        // Deliberately ignored: the image never decides the drop.
        static_cast<void>(fDropTargetHelper->DragOver(&screenPoint, *effect));
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TQvFileDragDrop::DragLeave() {
    // The image object belongs to a drag over the control, which has ended.
    if (const ComPtr<IDropTargetHelper> helper = std::move(fDropTargetHelper)) helper->DragLeave();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TQvFileDragDrop::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    const DWORD allowed = *effect;
    // Released when the drop ends, whatever happens on the way.
    const ComPtr<IDropTargetHelper> helper = std::move(fDropTargetHelper);
    POINT screenPoint = ToPoint(point);
    if (!fOnFileDrop) {
        *effect = DROPEFFECT_NONE;
        // The refused drop ends the image as a drag that left would.
        if (helper) helper->DragLeave();
        return S_OK;
    }
    try {
        const std::vector<std::wstring> files = data ? ReadDroppedFiles(*data) : std::vector<std::wstring>{};
        // Data without files (text, say) is refused: a source that moves it
        // would otherwise delete what nobody received.
        *effect = files.empty() ? DROPEFFECT_NONE : EffectForPoint(point, keyState, allowed);
        fOnFileDrop(*this, point.x, point.y, files, static_cast<std::int32_t>(*effect));
    } catch (...) {
        // The source must not take a failed drop for a move and delete its
        // files: it hears that nothing was done.
        *effect = DROPEFFECT_NONE;
        HandleException();
    }
    if (helper) helper->Drop(data, &screenPoint, *effect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TQvFileDragDrop::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    const bool bothButtons = (keyState & MK_LBUTTON) && (keyState & MK_RBUTTON);
    if (escapePressed || bothButtons) return DRAGDROP_S_CANCEL;
    if (keyState & MK_LBUTTON) return S_OK;
    return DRAGDROP_S_DROP;
}

HRESULT STDMETHODCALLTYPE TQvFileDragDrop::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }
