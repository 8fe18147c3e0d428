#include "core/QvException.h"

#include "core/TextConvert.h"

EQvException::EQvException(std::wstring message)
    : fMessage(std::move(message)), fMessageUtf8(Utf16ToUtf8(fMessage)) {}
