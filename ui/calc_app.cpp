#include "calc_app.h"

#include "calc_dlg.h"
#include "shell_links.h"

#include <QApplication>

namespace kesvo {

CCalcApp theApp;

int CCalcApp::Run(int& argc, char** argv) {
    QApplication toolkit(argc, argv);
    InitInstance();
    return 0;
}

bool CCalcApp::InitInstance() {
    Enable3dControlsStatic();
    CCalcDlg dlg;
    m_pMainWnd = &dlg;
    dlg.exec(); // "OFF" and cancel both end the program
    m_pMainWnd = nullptr;
    return false;
}

void CCalcApp::OnHelp() {
    OpenHelpPage();
}

} // namespace kesvo
