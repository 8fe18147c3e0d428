#pragma once

// The system image list's indexes for the folder tree's nodes.

#include <windows.h>

#include <shlobj.h>

#include "shell/PidlView.h"

struct NodeImageIndexes {
    int Image = 0;
    // Shown while the node is selected: the open-folder image for folders.
    int Selected = 0;
};

// The generic closed and open folder images, as folders inside archives show.
NodeImageIndexes FolderImageIndexes();

// The images of `item`, one item of `parent` whose absolute list is
// `absoluteList`; the open-folder image as the selected one when `isFolder`.
NodeImageIndexes ItemImageIndexes(IShellFolder* parent, PidlView item, PidlView absoluteList, bool isFolder);

// The overlay for an item with the SFGAO `attributes`: 0 for the shared-item
// hand, 1 for the shortcut arrow (share wins), -1 for none or when overlays
// are not shown.
int NodeOverlayIndex(SFGAOF attributes, bool showOverlays) noexcept;
