// Resource and command ids of Kesvo. Plain #defines so that the C++ code of both
// window layers and the Windows resource compiler read the very same numbers.
#pragma once

// Dialog templates, menu, icon, strings.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN 102
#define IDR_MAINFRAME 128
#define IDR_MAINMENU 130
// The help page, built into the Windows program (the Linux one installs it as a file).
#define IDR_HELP_PAGE 131

// Commands that are not controls of the main window.
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#define IDM_ABOUTBOX 16
#define ID_HOMEPAGE 32774
#ifndef ID_HELP
#define ID_HELP 57670
#endif

// Controls of the main window.
#define IDC_DIGIT_1 1000
#define IDC_DIGIT_2 1001
#define IDC_DIGIT_3 1002
#define IDC_DIGIT_4 1003
#define IDC_DIGIT_5 1004
#define IDC_DIGIT_6 1005
#define IDC_DIGIT_7 1006
#define IDC_DIGIT_8 1007
#define IDC_DIGIT_9 1008
#define IDC_DIGIT_0 1009
#define IDC_POINT 1010
#define IDC_ADD 1011
#define IDC_SUB 1012
#define IDC_MUL 1013
#define IDC_DIV 1014
#define IDC_EQUAL 1015
#define IDC_SQRT 1016
#define IDC_PERCENT 1017
#define IDC_SIGN 1018
#define IDC_ALL_CLEAR 1019
#define IDC_CLEAR 1020
#define IDC_MEM_RECALL 1021
#define IDC_MEM_SUB 1022
#define IDC_MEM_ADD 1023
#define IDC_DISPLAY 1024
#define IDC_EXP 1030
#define IDC_MEM_CLEAR 1031
#define IDC_TAPE 1033
#define IDC_UNIT_PA 1039
#define IDC_UNIT_MBAR 1040
#define IDC_UNIT_TORR 1041
#define IDC_UNIT_ATM 1042
#define IDC_MEMORY_DISPLAY 1043

// Controls of the about box.
#define IDC_HOMEPAGE_LINK 1044

// A control without an id (statics, the group box).
#define IDC_STATIC_NONE (-1)
