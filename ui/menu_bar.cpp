/*
 * Builds nested menus from a flat list of rows in one pass: a POPUP row opens a menu, and the rows
 * up to its POPUP_END go into it.
 */
#include "menu_bar.h"

#include <QMenu>

namespace kesvo {

QMenuBar* CreateMenuBar(std::span<const res::MenuEntry> menu, QWidget* parent,
                        const std::function<void(int id)>& onCommand) {
    auto* bar = new QMenuBar(parent);
    // Null outside a POPUP to POPUP_END pair, so items and separators must stand inside one.
    QMenu* popup = nullptr;
    for (const res::MenuEntry& e : menu) {
        const QString text = QString::fromUtf8(e.text.data(), static_cast<qsizetype>(e.text.size()));
        switch (e.row) {
        case res::MenuRow::POPUP:
            popup = bar->addMenu(text);
            // Popups are windows of their own; they take the dialog's font as Windows menus
            // take the system's.
            popup->setAttribute(Qt::WA_WindowPropagation);
            break;
        case res::MenuRow::ITEM: {
            QAction* a = popup->addAction(text);
            a->setData(e.id);
            const int id = e.id;
            // onCommand and id are copied, since the click comes after this call has returned.
            QObject::connect(a, &QAction::triggered, bar, [onCommand, id] { onCommand(id); });
            break;
        }
        case res::MenuRow::SEPARATOR:
            popup->addSeparator();
            break;
        case res::MenuRow::POPUP_END:
            popup = nullptr;
            break;
        }
    }
    return bar;
}

int CommandIdOf(const QAction* action) {
    // A popup's own action has no data; its invalid QVariant reads as 0.
    return action ? action->data().toInt() : 0;
}

} // namespace kesvo
