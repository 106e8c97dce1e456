#include "calc_app.h"

#include "app_style.h"
#include "calc_dlg.h"
#include "resources.h"
#include "shell_links.h"
#include "template_font.h"

#include <QApplication>

namespace kesvo {

CCalcApp theApp;

int CCalcApp::Run(int& argc, char** argv) {
    QApplication toolkit(argc, argv);
    InitToolkit();
    InitInstance();
    return 0;
}

void CCalcApp::InitToolkit() {
    QApplication::setStyle(new CAppStyle); // the application takes it
    // Every control starts in the dialog's face: a control made before its parent's font
    // reaches it lays its text out in the application font, which would load a second face.
    QApplication::setFont(TemplateFont(res::kMainDialog.fontFace, res::kMainDialog.fontPoint));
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
