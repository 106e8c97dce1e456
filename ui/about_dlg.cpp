#include "about_dlg.h"

#include "legible_colour.h"
#include "shell_links.h"
#include "template_controls.h"

#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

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
    // is not visible at creation. The box is not framed yet, so its frame is taken to be the
    // owner's: the same window manager draws both with the same title bar and border.
    CTemplateDialog::showEvent(event);
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || event->spontaneous()) return;
    const QWindow* ownerWindow = owner->windowHandle();
    const QMargins frame = ownerWindow ? ownerWindow->frameMargins() : QMargins();
    QRect r(QPoint(), size().grownBy(frame));
    r.moveCenter(owner->frameGeometry().center());
    MoveFrameTo(r.topLeft());
}

} // namespace kesvo
