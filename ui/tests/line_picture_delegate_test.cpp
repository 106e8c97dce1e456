// The tape drawn from its lines' pictures shows the same pixels as the style drawing every
// line, after each change that alters how a line looks: a full tape's shift, another theme,
// font or width, a selected line, a line wider than the list.
#include "line_picture_delegate.h"
#include "resource.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QImage>
#include <QStyledItemDelegate>
#include <QtTest>
#include <functional>

using namespace kesvo;
using namespace kesvo::test;

namespace {

void Fill(QListWidget& tape, int from, int count) {
    for (int i = from; i < from + count; ++i)
        tape.addItem(QStringLiteral("[+] %1").arg(i * 7.25, 12, 'f', 2));
}

QPalette Dark() {
    QPalette p;
    p.setColor(QPalette::Base, QColor(30, 30, 34));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    return p;
}

} // namespace

class LinePictureDelegateTest : public QObject {
    Q_OBJECT
private slots:
    void samePixelsAsTheStyle_data();
    void samePixelsAsTheStyle();
};

void LinePictureDelegateTest::samePixelsAsTheStyle_data() {
    QTest::addColumn<std::function<void(QListWidget&)>>("change");
    using Change = std::function<void(QListWidget&)>;
    QTest::newRow("as started") << Change([](QListWidget&) {});
    QTest::newRow("full tape shifted by a line") << Change([](QListWidget& t) {
        Fill(t, 500, 1);
        delete t.takeItem(0);
        t.scrollToBottom();
    });
    QTest::newRow("scrolled to the top") << Change([](QListWidget& t) { t.scrollToTop(); });
    QTest::newRow("dark theme") << Change([](QListWidget& t) { t.setPalette(Dark()); });
    QTest::newRow("larger font") << Change([](QListWidget& t) {
        QFont f = t.font();
        f.setPointSizeF(f.pointSizeF() * 1.5);
        t.setFont(f);
    });
    QTest::newRow("narrower, lines cut")
        << Change([](QListWidget& t) { t.resize(t.width() / 2, t.height()); });
    QTest::newRow("a line selected") << Change([](QListWidget& t) {
        t.setSelectionMode(QAbstractItemView::SingleSelection);
        t.setCurrentRow(t.count() - 2);
    });
    QTest::newRow("disabled") << Change([](QListWidget& t) { t.setEnabled(false); });
}

void LinePictureDelegateTest::samePixelsAsTheStyle() {
    QFETCH(std::function<void(QListWidget&)>, change);
    auto dlg = NewWindow();
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    auto* tape = dlg->DlgItem<QListWidget>(IDC_TAPE);
    QVERIFY(dynamic_cast<CLinePictureDelegate*>(tape->itemDelegate()));
    Fill(*tape, 0, 101);
    tape->scrollToBottom();
    QAbstractItemDelegate* pictures = tape->itemDelegate();
    tape->grab(); // the pictures are made here; the grabs below copy them
    change(*tape);
    const QImage fromPictures = tape->grab().toImage();
    QStyledItemDelegate style;
    tape->setItemDelegate(&style);
    const QImage drawn = tape->grab().toImage();
    tape->setItemDelegate(pictures);
    QCOMPARE(fromPictures, drawn);
}

QTEST_MAIN(LinePictureDelegateTest)
#include "line_picture_delegate_test.moc"
