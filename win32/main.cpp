// Kesvo for Windows: the application object runs the calculator window, then the
// process ends.
#include "calc_app.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    kesvo::win32::theApp.InitInstance();
    return 0;
}
