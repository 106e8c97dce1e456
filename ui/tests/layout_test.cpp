// The two templates on screen: fonts, base units, every control where the template puts
// it, the window's frame, the menu bar; screenshots of both windows as test output.
#include "about_dlg.h"
#include "calc_dlg.h"
#include "menu_bar.h"
#include "resources.h"
#include "ui_test_support.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QtTest>
#include <cmath>

using namespace kesvo;
using namespace kesvo::test;

namespace {

// Base units of the two template fonts with VL Gothic and VL PGothic at 10 points, 96 dpi.
struct BaseUnits {
    int x, y;
};
constexpr BaseUnits kMainUnits{7, 13};
constexpr BaseUnits kAboutUnits{8, 13};

// Dialog units to pixels, rounded to nearest.
int Px(int units, int base, int per) {
    return int(std::lround(double(units) * base / per));
}
QRect Pixels(const res::ControlTemplate& c, BaseUnits u) {
    return {Px(c.x, u.x, 4), Px(c.y, u.y, 8), Px(c.w, u.x, 4), Px(c.h, u.y, 8)};
}

BaseUnits Measure(const QFont& font) {
    const QFontMetrics fm(font);
    const int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, fm.height()};
}

QString Caption(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The caption a control shows, whatever its kind.
QString ShownText(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return {};
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void fonts();
    void controlPositions_data();
    void controlPositions();
    void mainWindowFrame();
    void controlsShowTheirCaptions();
    void textsFitTheirControls();
    void unitButtonsAreOnTopOfTheirGroup();
    void menuBar();
    void screenshots();
};

void LayoutTest::fonts() {
    auto dlg = NewWindow();
    QCOMPARE(QFontInfo(dlg->font()).family(), QStringLiteral("VL Gothic"));
    // The tape's columns line up: every character of a tape line is as wide as a blank.
    const QFontMetrics tape(dlg->GetDlgItem(IDC_TAPE)->font());
    for (QChar ch : QStringLiteral("0123456789.-+e[]=%sERO"))
        QCOMPARE(tape.horizontalAdvance(ch), tape.horizontalAdvance(QLatin1Char(' ')));
    QCOMPARE(Measure(dlg->font()).x, kMainUnits.x);
    QCOMPARE(Measure(dlg->font()).y, kMainUnits.y);
    const QFont display = dlg->GetDlgItem(IDC_DISPLAY)->font();
    QCOMPARE(QFontInfo(display).family(), QStringLiteral("VL Gothic"));
    QVERIFY(display.pixelSize() > dlg->font().pixelSize()); // the display's own, larger font
    QCOMPARE(dlg->GetDlgItem(IDC_MEMORY_DISPLAY)->font(), dlg->font());
    CAboutDlg about(dlg.get());
    QCOMPARE(QFontInfo(about.font()).family(), QStringLiteral("VL PGothic"));
    QCOMPARE(Measure(about.font()).x, kAboutUnits.x);
    QCOMPARE(Measure(about.font()).y, kAboutUnits.y);
    // The menus take the window's font too.
    for (QMenu* m : dlg->findChildren<QMenu*>())
        QCOMPARE(QFontInfo(m->font()).family(), QStringLiteral("VL Gothic"));
}

void LayoutTest::controlPositions_data() {
    QTest::addColumn<bool>("about");
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(res::kMainDialog.controls.size()); ++i)
        QTest::addRow("main %d", i + 1) << false << i;
    for (int i = 0; i < int(res::kAboutDialog.controls.size()); ++i)
        QTest::addRow("about %d", i + 1) << true << i;
}

void LayoutTest::controlPositions() {
    QFETCH(bool, about);
    QFETCH(int, row);
    auto dlg = NewWindow();
    CAboutDlg box(dlg.get());
    const CTemplateDialog& w = about ? static_cast<const CTemplateDialog&>(box) : *dlg;
    const res::ControlTemplate& c = w.dialogTemplate().controls[row];
    QCOMPARE(int(w.controls().size()), int(w.dialogTemplate().controls.size()));
    const QWidget* widget = w.controls()[row].widget;
    if (c.kind == res::ControlKind::ICON) { // a static icon takes the icon's size
        QCOMPARE(widget->pos(), Pixels(c, about ? kAboutUnits : kMainUnits).topLeft());
        QCOMPARE(widget->size(), QSize(32, 32));
    } else {
        QCOMPARE(widget->geometry(), Pixels(c, about ? kAboutUnits : kMainUnits));
    }
    QCOMPARE(widget->parentWidget(), w.client());
}

void LayoutTest::mainWindowFrame() {
    auto dlg = NewWindow();
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    // 239 × 183 dialog units of client area under the menu bar; the window cannot be resized.
    QCOMPARE(dlg->client()->size(), QSize(418, 297));
    QCOMPARE(dlg->client()->y(), dlg->findChild<QMenuBar*>()->height());
    QCOMPARE(dlg->minimumSize(), dlg->maximumSize());
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Kesvo Ver" KESVO_VERSION_TEXT));
    QCOMPARE(dlg->pos(), QPoint(0, 0));
    const Qt::WindowFlags flags = dlg->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window); // a taskbar entry, not a transient dialog
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!dlg->windowIcon().isNull());
    QCOMPARE(dlg->windowIcon().availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32)}));
    // The about box is a dialog of the calculator, without a minimise button.
    CAboutDlg about(dlg.get());
    QCOMPARE(about.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(about.client()->size(), QSize(Px(177, kAboutUnits.x, 4), Px(70, kAboutUnits.y, 8)));
}

void LayoutTest::controlsShowTheirCaptions() {
    auto dlg = NewWindow();
    CAboutDlg about(dlg.get());
    for (const CTemplateDialog* w :
         {static_cast<const CTemplateDialog*>(dlg.get()), static_cast<const CTemplateDialog*>(&about)})
        for (const DialogControl& c : w->controls()) {
            if (c.row->kind == res::ControlKind::EDIT || c.row->kind == res::ControlKind::ICON ||
                c.row->kind == res::ControlKind::LISTBOX)
                continue;
            QCOMPARE(ShownText(c.widget), Caption(c.row->text));
        }
    // What the build settings put into the about box.
    QCOMPARE(about.DlgItem<QLabel>(IDC_HOMEPAGE_LINK)->text(), QStringLiteral(KESVO_HOMEPAGE_TEXT));
    bool copyright = false;
    for (QLabel* l : about.findChildren<QLabel*>()) copyright |= l->text() == QStringLiteral(KESVO_COPYRIGHT);
    QVERIFY(copyright);
    QVERIFY(!about.findChildren<QLabel*>().isEmpty());
    // Only the about box's OK is a default button; the keypad's buttons never become one.
    for (QPushButton* b : dlg->client()->findChildren<QPushButton*>())
        QVERIFY(!b->isDefault() && !b->autoDefault());
    QVERIFY(about.DlgItem<QPushButton>(IDOK)->isDefault());
}

void LayoutTest::textsFitTheirControls() {
    // A tape line of the usual 19 characters is drawn whole, not elided, and so is the
    // home-page address: a font change that widens the glyphs must show up here.
    auto dlg = NewWindow();
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    auto* tape = qobject_cast<QListWidget*>(dlg->GetDlgItem(IDC_TAPE));
    QVERIFY(tape);
    tape->addItem(QStringLiteral("[=]     0.999999999"));
    const QListWidgetItem* line = tape->item(tape->count() - 1);
    const int margin = tape->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tape) + 1;
    QVERIFY2(tape->fontMetrics().horizontalAdvance(line->text()) + 2 * margin <=
                 tape->visualItemRect(line).width(),
             "a 19-character tape line is cut");
    CAboutDlg about(dlg.get());
    const QLabel* link = about.DlgItem<QLabel>(IDC_HOMEPAGE_LINK);
    QVERIFY2(link->fontMetrics().horizontalAdvance(link->text()) <= link->width(), "the address is cut");
}

void LayoutTest::unitButtonsAreOnTopOfTheirGroup() {
    auto dlg = NewWindow();
    for (int id = IDC_UNIT_PA; id <= IDC_UNIT_ATM; ++id) {
        QWidget* b = dlg->GetDlgItem(id);
        QCOMPARE(dlg->client()->childAt(b->geometry().center()), b);
    }
}

void LayoutTest::menuBar() {
    auto dlg = NewWindow();
    const auto* bar = dlg->findChild<QMenuBar*>();
    QStringList shown;
    for (QAction* top : bar->actions()) {
        shown << "popup:" + top->text();
        for (QAction* a : top->menu()->actions())
            shown << (a->isSeparator() ? QStringLiteral("-")
                                       : a->text() + "=" + QString::number(CommandIdOf(a)));
        shown << "end";
    }
    const QStringList expected = {"popup:単位換算(&P)",      "Pa (&P)=1039",
                                  "mbar (&B)=1040",          "Torr (&T)=1041",
                                  "atm (&A)=1042",           "end",
                                  "popup:ﾍﾙﾌﾟ(&H)",          "ﾍﾙﾌﾟ(&H)=57670",
                                  "ﾊﾞｰｼﾞｮﾝ情報(&A)=16",      "-",
                                  "Tarnoﾎｰﾑﾍﾟｰｼﾞ(&P)=32774", "end"};
    QCOMPARE(shown, expected);
    for (QAction* a : bar->findChildren<QAction*>()) QVERIFY(a->isEnabled() && !a->isChecked());
}

void LayoutTest::screenshots() {
    // Rendered offscreen with the real fonts, beside the test program: look at them when
    // the layout changes.
    const QString dir = QCoreApplication::applicationDirPath() + '/';
    auto dlg = NewWindow();
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QVERIFY(dlg->grab().save(dir + QStringLiteral("kesvo-main.png")));
    CAboutDlg about(dlg.get());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QVERIFY(about.grab().save(dir + QStringLiteral("kesvo-about.png")));
}

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
