// The about box IDD_ABOUTBOX: name and version, icon, copyright line, and the home-page
// address in blue, which opens the home page when clicked.
#pragma once

#include "dialog_template.h"

namespace kesvo {

class CAboutDlg : public CTemplateDialog {
public:
    // The owner is the window that the box is centred over and that is disabled while it runs.
    explicit CAboutDlg(QWidget* owner = nullptr);

    void OnHomePage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The colours of a control: the dialog's, with the address in blue.
    void OnCtlColor(QWidget& control, int id) override;
};

} // namespace kesvo
