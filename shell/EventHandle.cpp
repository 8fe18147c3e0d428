/*
 * Wraps CreateEventW in an owning handle, and turns a null result into EQvException carrying the
 * system's message.
 */
#include "shell/EventHandle.h"

#include "core/QvException.h"
#include "core/SystemError.h"

UniqueHandle CreateEventOrThrow(bool manualReset) {
    UniqueHandle event(CreateEventW(nullptr, manualReset ? TRUE : FALSE, FALSE, nullptr));
    if (!event) throw EQvException(L"Cannot create an event. " + SystemErrorMessage(GetLastError()));
    return event;
}
