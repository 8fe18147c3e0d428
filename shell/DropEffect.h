#pragma once

// The drag-and-drop vocabulary of the file drag-and-drop component and its
// mapping to OLE's DROPEFFECT values and DoDragDrop results.

#include <windows.h>

#include <ole2.h>

#include "shell/WatchTypes.h"

enum class TQvFileDragDropAction { qvdaCopy, qvdaMove };
using TQvFileDragDropActions = TEnumSet<TQvFileDragDropAction, 2>;

enum class TQvDropEffect { qvdeNone, qvdeCopy, qvdeMove, qvdeLink };

// The result of a drag started by the component.
enum class TQvDragResult { qvdUnknown, qvdDropCopy, qvdDropMove, qvdDropLink, qvdCanceled, qvdMemoryError };

DWORD DropEffectToOle(TQvDropEffect effect) noexcept;
// DROPEFFECT_NONE, _COPY, _MOVE and _LINK map to their values; any other
// combination reads as qvdeNone.
TQvDropEffect DropEffectFromOle(DWORD effect) noexcept;

// What a drop proposes for `actions` under `keyState` (MK_ bits): move when
// both actions are allowed and Shift is held, else copy; the only action
// when there is one; DROPEFFECT_NONE for none.
DWORD DropEffectForKeys(TQvFileDragDropActions actions, DWORD keyState) noexcept;

// The actions of `actions` that the OLE effects `allowed` permit.
TQvFileDragDropActions ActionsAllowedBy(TQvFileDragDropActions actions, DWORD allowed) noexcept;

// The effects a drag started with `actions` offers: copy or move alone for
// one action, both otherwise (also for none).
DWORD OfferedEffects(TQvFileDragDropActions actions) noexcept;

// What DoDragDrop's `result` and final `effect` mean, judged against the
// `offered` effects.
TQvDragResult DragResultOf(HRESULT result, DWORD effect, DWORD offered) noexcept;
