/*
 * Turns the library's options into FOF_* flags: each display option left out silences the shell's
 * matching dialog, FOF_FILESONLY is always set, and rename on collision never reaches a deletion.
 */
#include "shell/FileOperationOptions.h"

FILEOP_FLAGS ShellFileOperationFlags(UINT operation, TQvFileOperationOptions options) noexcept {
    const bool deletion = operation == FO_DELETE;
    FILEOP_FLAGS flags = FOF_FILESONLY;
    if (!deletion || options.Contains(qvioSendToRecycleBin)) flags |= FOF_ALLOWUNDO;
    if (!options.Contains(qvioShowConfirmation)) flags |= FOF_NOCONFIRMATION;
    if (!options.Contains(qvioShowProgress)) flags |= FOF_SILENT;
    if (!deletion && options.Contains(qvioRenameOnCollision)) flags |= FOF_RENAMEONCOLLISION;
    if (!options.Contains(qvioVerboseErrors)) flags |= FOF_NOERRORUI;
    return flags;
}
