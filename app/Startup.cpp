/*
 * Prepares the application and creates its main window before the message loop runs.
 */
#include "app/Startup.h"

#include "ui/Application.h"
#include "ui/LeakReport.h"

TMainForm& StartChromadex() {
    TApplication& application = Application();
    application.Initialize();
    ReportMemoryLeaksAtExit();
    application.SetTitle(L"Chromadex Demo");
    return application.CreateForm<TMainForm>();
}
