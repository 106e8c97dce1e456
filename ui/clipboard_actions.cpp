#include "clipboard_actions.h"

#include "calc_dlg.h"
#include "key_table.h"
#include "paste_text.h"
#include "resource.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStringList>

namespace kesvo {
namespace {

// The copy and paste keys, by key as the key table matches them, with exactly these
// modifiers held (Shift, Ctrl, Alt and Meta compared; the keypad flag is not).
struct ClipboardKey {
    int vk;
    Qt::KeyboardModifiers modifiers;
    void (CClipboardActions::*action)();
};
const ClipboardKey kClipboardKeys[] = {
    {'C', Qt::ControlModifier, &CClipboardActions::CopyDisplay},
    {vk::Insert, Qt::ControlModifier, &CClipboardActions::CopyDisplay},
    {'V', Qt::ControlModifier, &CClipboardActions::Paste},
    {vk::Insert, Qt::ShiftModifier, &CClipboardActions::Paste},
};
constexpr Qt::KeyboardModifiers kComparedModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The context menus' items (the key hint after the tab).
constexpr const char* kCopyText = "コピー(&C)\tCtrl+C";
constexpr const char* kPasteText = "貼り付け(&V)\tCtrl+V";
constexpr const char* kCopyLineText = "この行をコピー(&L)";
constexpr const char* kCopyAllText = "すべての行をコピー(&A)";

void SetClipboard(const QString& text) {
    // Qt hands the clipboard to the desktop's clipboard manager when the program ends,
    // so what was copied outlives the window.
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace

bool PasteNumber(CCalcDlg& dlg, std::string_view text) {
    if (dlg.m_bError) return false; // as typed keys are: only "C" or "AC" leave an error
    const std::optional<std::vector<int>> commands = PasteCommands(text);
    if (!commands) return false;
    dlg.OnCommand(IDC_CLEAR, 0);
    for (int id : *commands) dlg.OnCommand(id, 0);
    return true;
}

CClipboardActions::CClipboardActions(CCalcDlg& dlg) : QObject(&dlg), m_dlg(dlg) {
    for (int id : {IDC_DISPLAY, IDC_MEMORY_DISPLAY, IDC_TAPE}) {
        QWidget* w = dlg.GetDlgItem(id);
        if (!w) continue;
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](QPoint pos) { ShowContextMenu(w, pos); });
    }
    qApp->installEventFilter(this);
}

CClipboardActions::~CClipboardActions() {
    qApp->removeEventFilter(this);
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
    const QWidget* origin = area ? area->viewport() : control;
    if (std::unique_ptr<QMenu> menu = ContextMenuFor(control, pos)) menu->exec(origin->mapToGlobal(pos));
}

bool CClipboardActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    // Only keys of the calculator window itself: an open menu or the about box keeps its own.
    const auto* w = qobject_cast<const QWidget*>(watched);
    if (!w || w->window() != &m_dlg) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const int vk = m_dlg.keyMapper().VirtualKeyFor(*key);
    for (const ClipboardKey& k : kClipboardKeys) {
        if (k.vk != vk || (key->modifiers() & kComparedModifiers) != k.modifiers) continue;
        // The display's own copy and paste would take these keys first (a ShortcutOverride).
        if (event->type() == QEvent::KeyPress) (this->*k.action)();
        event->accept();
        return true;
    }
    return false;
}

} // namespace kesvo
