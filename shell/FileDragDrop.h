#pragma once

// OLE file drag and drop for a windowed control: files dropped on the
// control from Explorer or other programs, and drags of files started here
// with the shell's own data object.

#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ComPtr.h"
#include "shell/DropEffect.h"
#include "shell/DropRegistration.h"
#include "ui/Component.h"
#include "ui/Control.h"

class TWinControl;

// Files were dropped at screen point (X, Y) with the OLE effect dwEffect.
using TQvFileDropEvent = std::function<void(TComponent& Sender, std::int32_t X, std::int32_t Y,
                                            const std::vector<std::wstring>& ssFiles, std::int32_t dwEffect)>;
// Lets the owner change the effect proposed for a point and key state.
using TQvDragDropEffectEvent = std::function<void(TComponent& Sender, std::int32_t X, std::int32_t Y,
                                                  std::int32_t KeyState, TQvDropEffect& DropEffect)>;

// The drop target and drag source of one control. OLE holds the object by
// its interfaces without owning it: AddRef and Release count nothing, and
// the component lives as long as its owner keeps it; its registration with
// OLE ends before it does, and before its control's window does.
//
// As a drop target it proposes only effects the drag's source offers, and
// none for data without file names. No exception leaves an interface
// method: an error raised in an event is shown through the application's
// exception handler, OLE gets S_OK, and a drop whose event failed reports
// no effect, so that the source does not delete what was not received.
class TQvFileDragDrop : public TComponent, public IDropTarget, public IDropSource {
public:
    explicit TQvFileDragDrop(TComponent* AOwner);
    ~TQvFileDragDrop() override;

    TWinControl* DropControl() const { return fDropControl; }
    void SetDropControl(TWinControl* value);
    // The window registered as drop target; null when none is.
    HWND DropControlHandle() const { return fDropControlHandle.Window(); }
    bool EnableDropping() const { return fEnableDropping; }
    // Ignored when true while there is no DropControl; false also revokes.
    void SetEnableDropping(bool value);
    TQvFileDragDropActions DropActions() const { return fDropActions; }
    void SetDropActions(TQvFileDragDropActions value) { fDropActions = value; }
    bool ShowPreview() const { return fShowPreview; }
    void SetShowPreview(bool value);
    std::int32_t PreviewWidth() const { return fPreviewWidth; }
    void SetPreviewWidth(std::int32_t value) { fPreviewWidth = value; }
    std::int32_t PreviewHeight() const { return fPreviewHeight; }
    void SetPreviewHeight(std::int32_t value) { fPreviewHeight = value; }

    const TQvFileDropEvent& OnFileDrop() const { return fOnFileDrop; }
    void SetOnFileDrop(TQvFileDropEvent handler) { fOnFileDrop = std::move(handler); }
    const TNotifyEvent& OnBeginFileDrop() const { return fOnBeginFileDrop; }
    void SetOnBeginFileDrop(TNotifyEvent handler) { fOnBeginFileDrop = std::move(handler); }
    const TQvDragDropEffectEvent& OnGetDragDropEffect() const { return fOnGetDragDropEffect; }
    void SetOnGetDragDropEffect(TQvDragDropEffectEvent handler) { fOnGetDragDropEffect = std::move(handler); }

    // Drags the files with the shell's data object until the drag ends, and
    // says how it ended. Raises ComError when the shell cannot parse a name
    // (a file that no longer exists); qvdUnknown for no names.
    TQvDragResult InitiateDragging(const std::vector<std::wstring>& ssFilenames, TQvFileDragDropActions DragActions);

    // Registers the control's window (making it if needed) while dropping is
    // enabled. The owner of a control whose window is made again calls it
    // after the new window exists; a registration of the old window is given
    // up first. Raises ComError when OLE refuses the registration.
    void DoRegisterDragDrop();
    // Revokes the registration; harmless when there is none.
    void DoRevokeDragDrop();

    // IUnknown, without reference counting.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDropTarget.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

    // IDropSource.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The OLE effect proposed at `point` for `keyState`, among the effects
    // `allowed` by the drag's source.
    DWORD EffectForPoint(POINTL point, DWORD keyState, DWORD allowed);
    // EffectForPoint for the drag over the control; none for data without
    // files, and none (with the error shown) when the event raises.
    DWORD ProposedEffect(POINTL point, DWORD keyState, DWORD allowed) noexcept;
    void StartTargetImage(IDataObject* data, POINTL point, DWORD effect) noexcept;

    TWinControl* fDropControl = nullptr;
    DropRegistration fDropControlHandle;
    bool fEnableDropping = false;
    TQvFileDropEvent fOnFileDrop;
    TNotifyEvent fOnBeginFileDrop;
    TQvDragDropEffectEvent fOnGetDragDropEffect;
    TQvFileDragDropActions fDropActions{TQvFileDragDropAction::qvdaCopy, TQvFileDragDropAction::qvdaMove};
    bool fShowPreview = false;
    std::int32_t fPreviewWidth = 100;
    std::int32_t fPreviewHeight = 100;
    ComPtr<IDropTargetHelper> fDropTargetHelper;
    ComPtr<IDragSourceHelper> fDragSourceHelper;
    // Whether the drag over the control carries file names.
    bool fDragHasFiles = false;
};
