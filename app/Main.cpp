#include <windows.h>

#include "app/MainForm.h"
#include "ui/Application.h"
#include "ui/LeakReport.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    TApplication& application = Application();
    application.Initialize();
    ReportMemoryLeaksAtExit();
    application.SetTitle(L"Chromadex Demo");
    application.CreateForm<TMainForm>();
    application.Run();
    return 0;
}
