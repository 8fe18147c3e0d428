#pragma once

#include "core/WinHandles.h"

// A new unnamed, unsignalled event; raises EQvException when the system
// cannot make one.
UniqueHandle CreateEventOrThrow(bool manualReset);
