// Kesvo's window test for Windows: the compiled resources, the live calculator window
// and about box, under the system's colours and under dark and high-contrast ones, and the routing of clicks,
// keys and menu commands to the engine. Prints each failed check and closes with "N passed, N failed".
#include "checks.h"
#include "test_support.h"

#include <cstdio>

int main() {
    using namespace kesvo::win32::test;
    if (RunFakeBrowser()) return 0;
    RecordShellCalls();
    RunResourceChecks();
    RunWindowChecks();
    RunThemeChecks();
    RunRoutingChecks();
    RunClipboardChecks();
    RunProgramChecks();
    std::printf("%d passed, %d failed\n", PassedCount(), FailedCount());
    return FailedCount() == 0 ? 0 : 1;
}
