#pragma once

#include <exception>
#include <functional>
#include <string>

#include "core/QvException.h"

// Where exceptions go that leave an event handler during message dispatch:
// they must not unwind through the system's frames. The application object
// installs its handler, which shows the message; tests install one that
// records it.
using TExceptionHandler = std::function<void(const std::exception_ptr& error)>;

// Installs `handler` and returns the one it replaces.
TExceptionHandler SetExceptionHandler(TExceptionHandler handler);

// Passes the exception being handled to the installed handler; call it only
// inside a catch block. Without a handler the message is shown in a message
// box with an error icon.
void HandleException();
