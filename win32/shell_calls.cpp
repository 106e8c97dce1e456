/*
 * Points the table at the system's ShellExecuteW from program start.
 */
#include "shell_calls.h"

#include <shellapi.h>

namespace kesvo::win32 {

ShellCalls g_shellCalls = {ShellExecuteW};

} // namespace kesvo::win32
