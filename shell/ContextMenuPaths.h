#pragma once

// Which folder parses the items of a shell context menu, and by which names.

#include <optional>
#include <string>
#include <vector>

enum class ContextMenuParent {
    // Drive roots ("C:\" or "C:"), parsed by the drives folder.
    Drives,
    // Network share roots ("\\server\share"), parsed whole by the desktop;
    // the folder that holds the share gives the menu.
    Network,
    // Anything else: the desktop parses the items' folder, which parses them.
    Folder,
};

struct ContextMenuItems {
    ContextMenuParent Parent = ContextMenuParent::Folder;
    // The folder the desktop parses; empty unless Parent is Folder.
    std::wstring FolderPath;
    // What the parent folder parses, one name per path, in the paths' order.
    std::vector<std::wstring> Names;
};

// Splits `paths` into their common parent and item names. None for an empty
// list, a path that is not absolute, and paths that do not share one parent:
// every name is parsed by the first path's parent, so a second folder's file
// with a name that also exists there would otherwise silently stand for that
// other file. Folders are compared without regard to letter case, with "/"
// taken as "\".
std::optional<ContextMenuItems> SplitContextMenuPaths(const std::vector<std::wstring>& paths);
