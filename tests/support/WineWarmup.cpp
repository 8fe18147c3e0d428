// Makes one hidden window and exits. tools/test runs it once before the
// tests so that Wine's desktop process is already running, started away from
// ctest's output pipes: started by the first test that makes a window, it
// inherits that test's pipes, and under load the test can time out waiting
// for it.

#include <windows.h>

int main() {
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (!window) return 1;
    DestroyWindow(window);
    return 0;
}
