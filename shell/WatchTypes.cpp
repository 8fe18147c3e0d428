/*
 * Translates a set of watch options into the ReadDirectoryChangesW notify filter by OR-ing the bit
 * of each option that the set contains.
 */
#include "shell/WatchTypes.h"

DWORD NotifyFilterOf(TWatchOptions options) {
    struct OptionBit {
        TWatchOption option;
        DWORD bit;
    };
    static constexpr OptionBit Bits[] = {
        {TWatchOption::woFileName, FILE_NOTIFY_CHANGE_FILE_NAME},
        {TWatchOption::woFolderName, FILE_NOTIFY_CHANGE_DIR_NAME},
        {TWatchOption::woAttributes, FILE_NOTIFY_CHANGE_ATTRIBUTES},
        {TWatchOption::woSize, FILE_NOTIFY_CHANGE_SIZE},
        {TWatchOption::woLastWrite, FILE_NOTIFY_CHANGE_LAST_WRITE},
        {TWatchOption::woLastAccess, FILE_NOTIFY_CHANGE_LAST_ACCESS},
        {TWatchOption::woCreation, FILE_NOTIFY_CHANGE_CREATION},
        {TWatchOption::woSecurity, FILE_NOTIFY_CHANGE_SECURITY},
    };
    // Example: {woFileName, woSize} gives FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE,
    // and an empty set gives 0.
    DWORD filter = 0;
    for (const OptionBit& entry : Bits) {
        if (options.Contains(entry.option)) filter |= entry.bit;
    }
    return filter;
}
