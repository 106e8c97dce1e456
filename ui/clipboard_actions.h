// Copy and paste for the calculator window, on keys that the key table leaves free:
// Ctrl+C and Ctrl+Insert copy the main display as shown, Ctrl+V and Shift+Insert paste a
// number; context menus on the displays and the tape offer the same.
#pragma once

#include <QObject>
#include <QPoint>
#include <memory>
#include <string_view>

class QMenu;
class QWidget;

namespace kesvo {

class CCalcDlg;

// Types a pasted number through the command table, as its keys would: "C" first, so that
// the number replaces the one on display while the pending operation stays. Returns
// whether the text was taken; a text that the keys could not have typed, or any text
// while an error is shown, is refused and changes nothing.
bool PasteNumber(CCalcDlg& dlg, std::string_view text);

class CClipboardActions : public QObject {
    Q_OBJECT
public:
    // Lives as long as the window (its child), watching the window's keys.
    explicit CClipboardActions(CCalcDlg& dlg);
    ~CClipboardActions() override;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowContextMenu(QWidget* control, QPoint pos);

    CCalcDlg& m_dlg;
};

} // namespace kesvo
