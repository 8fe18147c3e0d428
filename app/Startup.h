#pragma once

#include "app/MainForm.h"

// The program's start, up to its message loop: initialises the application
// object, switches on the report of leaked memory at exit, sets the title
// "Chromadex Demo" and creates the main window as the application's main
// form. The program then runs the loop (Application().Run()).
TMainForm& StartChromadex();
