// No control of the calculator window takes text from an input method: each one answers
// that it accepts none (so the platform's input context hands every key straight on), and a
// commit sent anyway changes nothing.
#include "resource.h"
#include "ui_test_support.h"

#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QMenuBar>
#include <QtTest>

using namespace kesvo;
using namespace kesvo::test;

namespace {

bool AcceptsInputMethod(QWidget* w) {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(w, &query);
    return query.value(Qt::ImEnabled).toBool();
}

} // namespace

class InputMethodTest : public QObject {
    Q_OBJECT

private slots:
    void noControlAcceptsInputMethodText() {
        auto dlg = NewWindow();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QList<QWidget*> widgets{dlg.get()};
        widgets << dlg->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            // Also while it has the focus, as the display has from the start.
            if (w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::MouseFocusReason);
            QVERIFY2(!AcceptsInputMethod(w),
                     qPrintable(QStringLiteral("%1 \"%2\" accepts input-method text")
                                    .arg(QString::fromLatin1(w->metaObject()->className()),
                                         w->objectName() + w->accessibleName())));
        }
    }

    void aCommitChangesNothing() {
        auto dlg = NewWindow();
        dlg->OnDigit1();
        dlg->OnAdd();
        const QString before = Snapshot(*dlg);
        for (int id : {IDC_DISPLAY, IDC_MEMORY_DISPLAY, IDC_TAPE}) {
            QWidget* w = dlg->GetDlgItem(id);
            QInputMethodEvent preedit(QStringLiteral("１２"), {});
            QCoreApplication::sendEvent(w, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("１２＋３"));
            QCoreApplication::sendEvent(w, &commit);
            QCOMPARE(Snapshot(*dlg), before);
        }
    }
};

QTEST_MAIN(InputMethodTest)
#include "input_method_test.moc"
