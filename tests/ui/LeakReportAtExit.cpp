// A program that switches the leak report on, then either leaks two blocks
// on purpose ("leak") or uses the library the ordinary way ("clean"), and
// ends. Its reporter prints the report to standard output, where ctest
// reads it; a message box would block the test.

#include <windows.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextConvert.h"
#include "ui/LeakReport.h"
#include "ui/Thread.h"

namespace {

void PrintReport(const std::wstring& text) {
    const std::string utf8 = Utf16ToUtf8(text);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

struct LeakedOnPurpose {
    char bytes[40];
};

class CallingBackThread : public TThread {
public:
    ~CallingBackThread() override { TerminateAndWait(); }

protected:
    void Execute() override {
        Synchronize([] {});
    }
};

// Made before main, filled after the switch: freed by a static destructor
// registered before the switch.
std::vector<std::wstring> gVisitedFolders;

const std::wstring& MadeOnFirstUse() {
    static const std::wstring text(200, L'x');
    return text;
}

thread_local std::string tMainThreadText;

// Where the leaked blocks are kept: an allocation whose result goes unused
// may be left out by the compiler.
void* volatile gLeaked[2];

void UseTheLibrary() {
    // The first thread makes the library's queue of synchronised calls,
    // which lives until the static destructors run.
    CallingBackThread thread;
    thread.Start();
    thread.WaitFor();
    MadeOnFirstUse();
    gVisitedFolders.assign(20, L"C:\\a folder whose name needs a block of its own");
    tMainThreadText.assign(300, 'y');
    std::cout << "clean run: " << 42 << ' ' << 1.5 << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    SetLeakReporter(&PrintReport);
    ReportMemoryLeaksAtExit();
    if (argc == 2 && std::string_view(argv[1]) == "leak") {
        gLeaked[0] = MakeUniqueOfType<LeakedOnPurpose>().release();
        gLeaked[1] = ::operator new(100000);
    } else {
        UseTheLibrary();
    }
    return 0;
}
