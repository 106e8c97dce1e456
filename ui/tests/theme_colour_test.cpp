// Colours under any theme: the contrast measure, the display's blue on light, dark and
// mid-grey fields, the about box's link, and the pushed-in unit button drawn under light, dark and
// high-contrast palettes, measured from the pixels of the drawn window.
#include "about_dlg.h"
#include "legible_colour.h"
#include "resource.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QImage>
#include <QtTest>
#include <map>

using namespace kesvo;
using namespace kesvo::test;

namespace {

QColor Grey(int v) {
    return QColor(v, v, v);
}

// The colour that covers most of the image.
QColor MostCommon(const QImage& image) {
    std::map<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, y) | 0xFF000000u];
    const auto most = std::max_element(count.begin(), count.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor::fromRgb(most->first);
}

// The face of a button, inside its frame.
QColor Face(QWidget* button) {
    const QImage image = button->grab().toImage();
    return MostCommon(image.copy(image.rect().adjusted(4, 4, -4, -4)));
}

struct Theme {
    const char* name;
    QColor window, button, highlight, highlightedText, text;
};

// Palettes as the desktop themes hand them over, and the worst cases: a selection colour
// equal to the button's, and one of mid grey.
const Theme kThemes[] = {
    {"light", Grey(239), Grey(239), QColor(48, 140, 198), Qt::white, Qt::black},
    {"dark", Grey(50), Grey(53), QColor(21, 83, 158), Qt::white, Grey(238)},
    {"high contrast", Qt::white, Qt::white, Qt::black, Qt::white, Qt::black},
    {"high contrast inverse", Qt::black, Qt::black, QColor(255, 255, 0), Qt::black, Qt::white},
    {"selection like the button", Grey(60), Grey(60), Grey(60), Qt::white, Qt::white},
    {"mid grey", Grey(128), Grey(128), Grey(140), Qt::white, Qt::black},
};

QPalette PaletteOf(const Theme& t) {
    QPalette p(t.button, t.window);
    p.setColor(QPalette::Window, t.window);
    p.setColor(QPalette::Button, t.button);
    p.setColor(QPalette::Base, t.window);
    p.setColor(QPalette::Text, t.text);
    p.setColor(QPalette::WindowText, t.text);
    p.setColor(QPalette::ButtonText, t.text);
    p.setColor(QPalette::Highlight, t.highlight);
    p.setColor(QPalette::HighlightedText, t.highlightedText);
    return p;
}

} // namespace

class ThemeColourTest : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on black, either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("equal colours") << QColor(0, 0, 255) << QColor(0, 0, 255) << 1.0;
        QTest::newRow("pure blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.592;
        QTest::newRow("#777 on white, just short of 4.5") << Grey(0x77) << QColor(Qt::white) << 4.478;
        QTest::newRow("pure red on black") << QColor(255, 0, 0) << QColor(Qt::black) << 5.252;
    }
    void contrastRatio() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(ContrastRatio(a, b) - ratio) < 0.001,
                 qPrintable(QString::number(ContrastRatio(a, b))));
    }

    void pureBlueWhereItReads() {
        for (int v : {255, 239, 200, 190}) QCOMPARE(LegibleBlue(Grey(v)), QColor(0, 0, 255));
    }

    void nearestLegibleBlueOnEveryGrey() {
        const QColor blue(0, 0, 255);
        for (int v = 0; v <= 255; ++v) {
            const QColor field = Grey(v);
            const QColor c = LegibleBlue(field);
            const QString what = QStringLiteral("field %1: %2").arg(v).arg(c.name());
            QVERIFY2(ContrastRatio(c, field) >= kMinTextContrast, qPrintable(what));
            // A shade of blue: white or black mixed into pure blue, never another hue.
            QVERIFY2((c.red() == c.green() && c.blue() == 255) || (c.red() == 0 && c.green() == 0),
                     qPrintable(what));
            // Nearest: the shade one step closer to pure blue is not legible.
            if (c != blue) {
                const QColor closer =
                    c.blue() == 255 ? QColor(c.red() - 1, c.green() - 1, 255) : QColor(0, 0, c.blue() + 1);
                QVERIFY2(ContrastRatio(closer, field) < kMinTextContrast, qPrintable(what));
            }
        }
    }

    void themes_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kThemes)); ++i) QTest::newRow(kThemes[i].name) << i;
    }
    void themes() {
        QFETCH(int, index);
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(PaletteOf(kThemes[index]));
        {
            auto dlg = NewWindow();
            dlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
            const QPalette display = dlg->GetDlgItem(IDC_DISPLAY)->palette();
            QVERIFY(ContrastRatio(display.color(QPalette::Text), display.color(QPalette::Base)) >=
                    kMinTextContrast);

            CAboutDlg about(dlg.get());
            const QPalette link = about.GetDlgItem(IDC_HOMEPAGE_LINK)->palette();
            QVERIFY(ContrastRatio(link.color(QPalette::WindowText), link.color(QPalette::Window)) >=
                    kMinTextContrast);

            const QColor pushed = Face(dlg->GetDlgItem(IDC_UNIT_PA));
            for (int id : {IDC_UNIT_MBAR, IDC_UNIT_TORR, IDC_UNIT_ATM}) {
                const QColor raised = Face(dlg->GetDlgItem(id));
                QVERIFY2(ContrastRatio(pushed, raised) >= kMinStateContrast,
                         qPrintable(QStringLiteral("pushed %1, raised %2: %3:1")
                                        .arg(pushed.name(), raised.name())
                                        .arg(ContrastRatio(pushed, raised))));
            }
        }
        QApplication::setPalette(saved);
    }

    // A desktop switched between light and dark while the windows are open. (Qt hands a new
    // application palette on only once the event loop runs; here it comes to the windows.)
    void followsAThemeChangeWhileOpen() {
        auto dlg = NewWindow();
        CAboutDlg about(dlg.get());
        for (const Theme& t : {kThemes[1], kThemes[0], kThemes[3]}) {
            dlg->setPalette(PaletteOf(t));
            about.setPalette(PaletteOf(t));
            const QPalette display = dlg->GetDlgItem(IDC_DISPLAY)->palette();
            QCOMPARE(display.color(QPalette::Base), t.window);
            QVERIFY2(ContrastRatio(display.color(QPalette::Text), t.window) >= kMinTextContrast, t.name);
            const QPalette link = about.GetDlgItem(IDC_HOMEPAGE_LINK)->palette();
            QVERIFY2(ContrastRatio(link.color(QPalette::WindowText), t.window) >= kMinTextContrast, t.name);
        }
    }
};

QTEST_MAIN(ThemeColourTest)
#include "theme_colour_test.moc"
