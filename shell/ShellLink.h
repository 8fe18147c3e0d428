#pragma once

// Reading shell link (.lnk) files.

#include <windows.h>

#include <string>

// What a shell link file holds.
struct TShellLinkInfo {
    std::wstring PathName;
    std::wstring Arguments;
    std::wstring Description;
    std::wstring WorkingDirectory;
    std::wstring IconLocation;
    int IconIndex = 0;
    int ShowCmd = 0;
    WORD HotKey = 0;
};

// Loads the link file at `path` and resolves it without any user interface;
// PathName is the target's short (8.3) path where the file system has one.
// Needs COM initialised on the calling thread. Raises ComError, carrying the
// system's message, when any shell call fails.
TShellLinkInfo ReadShellLink(const std::wstring& path);

// The target path of the link file at `path` when its extension is ".lnk"
// in any letter case and it can be read (empty for a target outside the
// file system); `path` itself otherwise, whatever failed. Never raises but
// for want of memory to copy `path`.
std::wstring ResolveLinkTarget(const std::wstring& path);
