// The program's own start-up, a short session in the main window and the
// end of the program, with a leak reporter that prints the report to
// standard output, where ctest reads it; the one the program installs would
// block the test with a message box. The session runs inside Run, from a
// timer, and ends by closing the main window, as a user would. At the end
// OLE must be uninitialised while the colour system is still loaded.

#include <windows.h>

#include <objbase.h>

#include <string>

#include "app/MainForm.h"
#include "app/Startup.h"
#include "core/TextConvert.h"
#include "filelist/FileListBox.h"
#include "icc/BuiltinProfileBytes.h"
#include "icc/ProfileBuilder.h"
#include "icc/QuiveraIO.h"
#include "icc/QvICC.h"
#include "icc/TempFolder.h"
#include "ui/Application.h"
#include "ui/LeakReport.h"
#include "ui/ListBoxClick.h"
#include "ui/StringGrid.h"

namespace {

void Print(const std::string& utf8) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

void PrintReport(const std::wstring& text) { Print(Utf16ToUtf8(text)); }

Bytes PressBytes() {
    return ProfileBuilder().ColorSpaces("CMYK", "Lab ").Tag("desc", DescElement("Press", u"Presse")).Build();
}

struct Session {
    TMainForm* form;
    std::wstring first;
    std::wstring second;
    int profilesShown = 0;
    int folderSwitches = 0;
};
Session* gSession = nullptr;

// Watches OLE end for the main thread and says whether the colour system
// library was still loaded then.
class OleEndWatch final : public IInitializeSpy {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id != IID_IUnknown && id != IID_IInitializeSpy) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IInitializeSpy*>(this);
        return S_OK;
    }
    // A static object: COM's references do not decide its life.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE PreInitialize(DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostInitialize(HRESULT result, DWORD, DWORD) override { return result; }
    HRESULT STDMETHODCALLTYPE PreUninitialize(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostUninitialize(DWORD references) override {
        if (references == 0) {
            Print(GetModuleHandleW(L"mscms.dll") ? "OLE ended before the colour system was released\n"
                                                 : "OLE ended after the colour system was released\n");
        }
        return S_OK;
    }
};
OleEndWatch gOleEndWatch;

void CALLBACK RunSession(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    Session& session = *gSession;
    TQvFileListBox& list = *session.form->FileListBox1;
    for (int round = 0; round < 3; ++round) {
        list.SetFolder(session.first);
        for (int row = 0; row < list.Count(); ++row) {
            ClickListRow(list, row);
            if (!session.form->StringGrid1->Cells(1, 4).empty()) ++session.profilesShown;
        }
        // The grid never needs the platform profile; asking for validity
        // does, and that loads the colour system whose release is watched.
        session.form->QuiveraIO1->Params().InputICCProfile().IsValid();
        list.SetFolder(session.second);
        ++session.folderSwitches;
    }
    PostMessageW(session.form->Handle(), WM_CLOSE, 0, 0);
}

}  // namespace

int main() {
    SetLeakReporter(&PrintReport);
    TMainForm& form = StartChromadex();
    TApplication& application = Application();
    ULARGE_INTEGER cookie = {};
    CoRegisterInitializeSpy(&gOleEndWatch, &cookie);
    application.SetMessageBoxHook([](HWND, const std::wstring& text, const std::wstring&, UINT) {
        Print("unexpected box: " + Utf16ToUtf8(text) + "\n");
        return IDOK;
    });

    const TempFolder first;
    first.Write("a.icc", SavedSrgbProfile());
    first.Write("b.icc", PressBytes());
    const TempFolder second;
    second.Write("z.icc", SavedSrgbProfile());
    Session session{&form, first.Path(), second.Path()};
    gSession = &session;
    SetTimer(nullptr, 0, 0, &RunSession);
    application.Run();

    Print("main window \"" + Utf16ToUtf8(application.Title()) + "\": " + std::to_string(session.profilesShown) +
          " profiles shown, " + std::to_string(session.folderSwitches) + " folder switches, closed\n");
    return 0;
}
