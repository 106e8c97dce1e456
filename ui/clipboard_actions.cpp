/*
 * Moves text between the system clipboard and the dialog's displays and tape. The constructor
 * routes the context-menu requests of those three controls to ShowContextMenu, which has
 * ContextMenuFor build a menu and then runs it. The menu entries call the public copy and paste
 * methods; the copy methods look up their control by id on each call.
 */
#include "clipboard_actions.h"

#include "calc_dlg.h"
#include "paste_number.h"
#include "resource.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStringList>

namespace kesvo {
namespace {

void SetClipboard(const QString& text) {
    // Qt hands the clipboard to the desktop's clipboard manager when the program ends,
    // so what was copied outlives the window.
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace

CClipboardActions::CClipboardActions(CCalcDlg& dlg) : QObject(&dlg), m_dlg(dlg) {
    for (int id : {IDC_DISPLAY, IDC_MEMORY_DISPLAY, IDC_TAPE}) {
        QWidget* w = dlg.GetDlgItem(id);
        if (!w) continue;
        // Without this policy Qt does not emit customContextMenuRequested, and the line edits
        // would show their own standard menu.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](QPoint pos) { ShowContextMenu(w, pos); });
    }
}

void CClipboardActions::CopyDisplay() {
    SetClipboard(m_dlg.DlgItem<QLineEdit>(IDC_DISPLAY)->text());
}

void CClipboardActions::CopyMemoryDisplay() {
    SetClipboard(m_dlg.DlgItem<QLineEdit>(IDC_MEMORY_DISPLAY)->text());
}

void CClipboardActions::Paste() {
    PasteNumber(m_dlg, QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString());
}

void CClipboardActions::CopyTapeLineAt(QPoint viewportPos) {
    if (const QListWidgetItem* item = m_dlg.DlgItem<QListWidget>(IDC_TAPE)->itemAt(viewportPos))
        SetClipboard(item->text());
}

void CClipboardActions::CopyTape() {
    const auto* tape = m_dlg.DlgItem<QListWidget>(IDC_TAPE);
    QStringList lines;
    for (int i = 0; i < tape->count(); ++i) lines << tape->item(i)->text();
    // An empty tape leaves the clipboard as it was. The last line gets a newline too: "1" and "2"
    // give "1\n2\n".
    if (!lines.isEmpty()) SetClipboard(lines.join('\n') + '\n');
}

std::unique_ptr<QMenu> CClipboardActions::ContextMenuFor(QWidget* control, QPoint pos) {
    auto menu = std::make_unique<QMenu>();
    const auto add = [&](const char* text, auto slot) {
        return menu->addAction(QString::fromUtf8(text), this, slot);
    };
    if (control == m_dlg.GetDlgItem(IDC_DISPLAY)) {
        add(kCopyText, [this] { CopyDisplay(); });
        add(kPasteText, [this] { Paste(); });
    } else if (control == m_dlg.GetDlgItem(IDC_MEMORY_DISPLAY)) {
        add(kCopyText, [this] { CopyMemoryDisplay(); });
    } else if (auto* tape = m_dlg.DlgItem<QListWidget>(IDC_TAPE); control == tape) {
        // The point is captured by value and looked up again when the entry is chosen, so the line
        // copied is the one there at that moment.
        add(kCopyLineText, [this, pos] { CopyTapeLineAt(pos); })->setEnabled(tape->itemAt(pos) != nullptr);
        add(kCopyAllText, [this] { CopyTape(); })->setEnabled(tape->count() > 0);
    } else {
        return nullptr;
    }
    return menu;
}

void CClipboardActions::ShowContextMenu(QWidget* control, QPoint pos) {
    // A scroll area's request gives the point in its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    // Mapping the tape's point from the list itself would shift the menu by the list's frame.
    const QWidget* origin = area ? area->viewport() : control;
    if (std::unique_ptr<QMenu> menu = ContextMenuFor(control, pos)) menu->exec(origin->mapToGlobal(pos));
}

} // namespace kesvo
