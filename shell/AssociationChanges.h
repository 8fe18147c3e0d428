#pragma once

// The shell's broadcast that file associations changed (SHCNE_ASSOCCHANGED),
// for windows that keep something derived from them.

#include <windows.h>

#include "core/UniqueResource.h"

namespace association_changes_detail {
void Deregister(ULONG registration) noexcept;
}  // namespace association_changes_detail

// A registration with the shell's change notifications, ended when the owner
// goes.
using UniqueShellNotification = UniqueResource<ULONG, &association_changes_detail::Deregister>;

// Has the shell send `message` to `window` whenever file associations change;
// empty when the shell refuses. The window passes that message's parameters
// to TakeAssociationChange.
UniqueShellNotification RegisterAssociationChanges(HWND window, UINT message);

// Reads and releases one notification of a registration made above: true
// when it reports changed associations.
bool TakeAssociationChange(WPARAM wParam, LPARAM lParam);
