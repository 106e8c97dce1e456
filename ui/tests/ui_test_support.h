// Shared by the window tests: a fresh calculator window per test, a full picture of what
// it shows and holds, and a catcher for the addresses handed to the desktop.
#pragma once

#include "calc_dlg.h"
#include "command_table.h"
#include "key_names.h"
#include "resource.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QtTest>
#include <memory>
#include <string_view>

namespace kesvo::test {

// A window as the program starts it: the first window of the process (the Pa button is
// checked by the first InitCalculatorState only).
inline std::unique_ptr<CCalcDlg> NewWindow() {
    g_bFirstInit = 1;
    return std::make_unique<CCalcDlg>();
}

// Everything the window shows and the calculator holds, as one comparable text.
inline QString Snapshot(const CCalcDlg& dlg) {
    QStringList s;
    s << QString::fromStdString(dlg.ReadDisplay());
    s << dlg.DlgItem<QLineEdit>(IDC_MEMORY_DISPLAY)->text();
    const auto* tape = dlg.DlgItem<QListWidget>(IDC_TAPE);
    for (int i = 0; i < tape->count(); ++i) s << "tape:" + tape->item(i)->text();
    for (int id = IDC_UNIT_PA; id <= IDC_UNIT_ATM; ++id)
        s << QString::number(dlg.DlgItem<QPushButton>(id)->isChecked());
    s << QString::fromStdString(DescribeState(dlg.State()));
    return s.join('|');
}

// The command id of the button that presses the named key (see kKeyNames), or 0.
inline int CommandOfKey(std::string_view name) {
    if (const KeyName* key = FindKey(name))
        for (const CommandEntry<CCalcDlg>& c : kCommandTable<CCalcDlg>)
            if (c.handler == key->press) return c.id;
    return 0;
}

// Receives the URLs that the program opens, in place of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// The centre of a control in its window's coordinates, for clicks through the window.
inline QPoint CentreInWindow(const QWidget* w) {
    return w->mapTo(w->window(), w->rect().center());
}

// Clicks what is at the control's centre, as the pointer would.
inline void ClickThroughWindow(QWidget* w) {
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, CentreInWindow(w));
}

} // namespace kesvo::test
