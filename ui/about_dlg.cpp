#include "about_dlg.h"

#include "legible_colour.h"
#include "shell_links.h"
#include "template_controls.h"

#include <QPushButton>

namespace kesvo {

CAboutDlg::CAboutDlg(QWidget* owner) : CTemplateDialog(res::kAboutDialog, nullptr, owner) {
    for (const DialogControl& c : controls()) OnCtlColor(*c.widget, c.row->id);
    // "OK" and Enter end the box with IDOK; Esc and the close box with IDCANCEL.
    if (auto* ok = DlgItem<QPushButton>(IDOK)) connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    if (auto* link = DlgItem<CNotifyLabel>(IDC_HOMEPAGE_LINK))
        connect(link, &CNotifyLabel::clicked, this, &CAboutDlg::OnHomePage);
}

void CAboutDlg::OnHomePage() {
    OpenHomePage();
}

void CAboutDlg::OnCtlColor(QWidget& control, int id) {
    if (id != IDC_HOMEPAGE_LINK) return;
    // Blue as a link, lighter on a dark background so that it stays legible.
    QPalette p = control.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, LegibleBlue(palette().color(group, QPalette::Window)));
    control.setPalette(p);
}

void CAboutDlg::showEvent(QShowEvent* event) {
    // Centred over the owner, frame to frame, as the dialog manager places a template that
    // is not visible at creation.
    CTemplateDialog::showEvent(event);
    if (const QWidget* owner = parentWidget()) {
        QRect r = frameGeometry();
        r.moveCenter(owner->window()->frameGeometry().center());
        move(r.topLeft());
    }
}

} // namespace kesvo
