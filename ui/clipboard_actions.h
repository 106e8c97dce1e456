// Copy and paste for the calculator window: the actions that the window's key filter runs
// for the clipboard keys (clipboard_keys.h), and the context menus of the displays and the
// tape that offer the same.
#pragma once

#include "clipboard_keys.h"

#include <QObject>
#include <QPoint>
#include <memory>

class QMenu;
class QWidget;

namespace kesvo {

class CCalcDlg;

class CClipboardActions : public QObject {
    Q_OBJECT
public:
    // Lives as long as the window (its child).
    explicit CClipboardActions(CCalcDlg& dlg);

    void Run(ClipboardAction action) { RunClipboardAction(*this, action); }
    void CopyDisplay();
    void CopyMemoryDisplay();
    void Paste();
    // The tape's line at a point of the tape's viewport (none: nothing is copied), or all lines.
    void CopyTapeLineAt(QPoint viewportPos);
    void CopyTape();

    // The context menu of the main display, the memory display or the tape at a point as
    // the control's context-menu request gives it (for the tape, in its viewport); nullptr
    // for other controls.
    std::unique_ptr<QMenu> ContextMenuFor(QWidget* control, QPoint pos);

private:
    void ShowContextMenu(QWidget* control, QPoint pos);

    CCalcDlg& m_dlg;
};

} // namespace kesvo
