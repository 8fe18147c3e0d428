/*
 * Translates between the application's drop-effect and action types and OLE's DROPEFFECT bits, and
 * turns the outcome of DoDragDrop into a drag result.
 */
#include "shell/DropEffect.h"

DWORD DropEffectToOle(TQvDropEffect effect) noexcept {
    switch (effect) {
        case TQvDropEffect::qvdeCopy:
            return DROPEFFECT_COPY;
        case TQvDropEffect::qvdeMove:
            return DROPEFFECT_MOVE;
        case TQvDropEffect::qvdeLink:
            return DROPEFFECT_LINK;
        case TQvDropEffect::qvdeNone:
            break;
    }
    return DROPEFFECT_NONE;
}

// Only a single exact effect maps; a combined mask such as DROPEFFECT_COPY | DROPEFFECT_MOVE, or a
// scroll bit, gives qvdeNone.
TQvDropEffect DropEffectFromOle(DWORD effect) noexcept {
    switch (effect) {
        case DROPEFFECT_COPY:
            return TQvDropEffect::qvdeCopy;
        case DROPEFFECT_MOVE:
            return TQvDropEffect::qvdeMove;
        case DROPEFFECT_LINK:
            return TQvDropEffect::qvdeLink;
        default:
            return TQvDropEffect::qvdeNone;
    }
}

DWORD DropEffectForKeys(TQvFileDragDropActions actions, DWORD keyState) noexcept {
    const bool copy = actions.Contains(TQvFileDragDropAction::qvdaCopy);
    const bool move = actions.Contains(TQvFileDragDropAction::qvdaMove);
    // With both actions allowed, copy is the default and holding Shift turns it into a move.
    if (copy && move) return (keyState & MK_SHIFT) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    if (copy) return DROPEFFECT_COPY;
    if (move) return DROPEFFECT_MOVE;
    return DROPEFFECT_NONE;
}

TQvFileDragDropActions ActionsAllowedBy(TQvFileDragDropActions actions, DWORD allowed) noexcept {
    // Keeps only the actions the drop target also permits; link is never carried over, because
    // only copy and move are looked at.
    const bool copy = actions.Contains(TQvFileDragDropAction::qvdaCopy) && (allowed & DROPEFFECT_COPY);
    const bool move = actions.Contains(TQvFileDragDropAction::qvdaMove) && (allowed & DROPEFFECT_MOVE);
    if (copy && move) return {TQvFileDragDropAction::qvdaCopy, TQvFileDragDropAction::qvdaMove};
    if (copy) return {TQvFileDragDropAction::qvdaCopy};
    if (move) return {TQvFileDragDropAction::qvdaMove};
    return {};
}

DWORD OfferedEffects(TQvFileDragDropActions actions) noexcept {
    if (actions == TQvFileDragDropActions{TQvFileDragDropAction::qvdaCopy}) return DROPEFFECT_COPY;
    if (actions == TQvFileDragDropActions{TQvFileDragDropAction::qvdaMove}) return DROPEFFECT_MOVE;
    // An empty set also reaches this line, and it offers both copy and move.
    return DROPEFFECT_COPY | DROPEFFECT_MOVE;
}

TQvDragResult DragResultOf(HRESULT result, DWORD effect, DWORD offered) noexcept {
    if (result == E_OUTOFMEMORY) return TQvDragResult::qvdMemoryError;
    if (result == DRAGDROP_S_CANCEL) return TQvDragResult::qvdCanceled;
    if (result != DRAGDROP_S_DROP) return TQvDragResult::qvdUnknown;
    // The target's effect is masked by what was offered: if it reports DROPEFFECT_MOVE after only
    // DROPEFFECT_COPY was offered, the mask is 0 and the drag counts as canceled; two bits left
    // set give qvdUnknown.
    switch (effect & offered) {
        case DROPEFFECT_NONE:
            return TQvDragResult::qvdCanceled;
        case DROPEFFECT_COPY:
            return TQvDragResult::qvdDropCopy;
        case DROPEFFECT_MOVE:
            return TQvDragResult::qvdDropMove;
        case DROPEFFECT_LINK:
            return TQvDragResult::qvdDropLink;
        default:
            return TQvDragResult::qvdUnknown;
    }
}
