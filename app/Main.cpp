/*
 * Windows entry point: runs the startup steps, then the application's message loop.
 */
#include <windows.h>

#include "app/Startup.h"
#include "ui/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    StartChromadex();
    Application().Run();
    return 0;
}
