/*
 * Sets each table entry's accessible name and description on the window's control with that id, if
 * there is one.
 */
#include "describe_controls.h"

#include "calc_dlg.h"
#include "command_keys.h"
#include "control_descriptions.h"

#include <QAbstractButton>

namespace kesvo {

void DescribeControls(CCalcDlg& dlg) {
    for (const ControlDescription& d : ControlDescriptions()) {
        QWidget* w = dlg.GetDlgItem(d.id);
        if (!w) continue;
        w->setAccessibleName(QString::fromUtf8(d.name));
        w->setAccessibleDescription(QString::fromUtf8(d.description));
        // The caption is read now, so later changes do not reach the tooltip.
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            w->setToolTip(
                QString::fromStdString(ButtonToolTip<CCalcDlg>(button->text().toStdString(), d.id)));
    }
}

} // namespace kesvo
