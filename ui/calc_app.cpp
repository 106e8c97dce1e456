#include "calc_app.h"

#include "calc_dlg.h"
#include "resources.h"
#include "shell_links.h"
#include "template_font.h"

#include <QApplication>

namespace kesvo {

CCalcApp theApp;

int CCalcApp::Run(int& argc, char** argv) {
    QApplication toolkit(argc, argv);
    // Every control starts in the dialog's face: a control made before its parent's font
    // reaches it lays its text out in the application font, which would load a second face.
    QApplication::setFont(TemplateFont(res::kMainDialog.fontFace, res::kMainDialog.fontPoint));
    InitInstance();
    return 0;
}

bool CCalcApp::InitInstance() {
    Enable3dControlsStatic();
    CCalcDlg dlg;
    dlg.exec(); // "OFF" and cancel both end the program
    return false;
}

void CCalcApp::OnHelp() {
    OpenHelpPage();
}

} // namespace kesvo
