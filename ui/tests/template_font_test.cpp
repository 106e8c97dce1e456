// The template fonts keep the face's own advance widths at every size: the dialog's base
// units, and with them every control, come from these widths, and a hinter that rounds
// them up makes the text wider than the controls it was measured for (the tape's lines
// come out cut).
#include "template_font.h"

#include <QApplication>
#include <QTextLayout>
#include <QtTest>

using namespace kesvo;

class TemplateFontTest : public QObject {
    Q_OBJECT
private slots:
    void advancesAreTheDesignWidths_data();
    void advancesAreTheDesignWidths();
};

void TemplateFontTest::advancesAreTheDesignWidths_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("points");
    // 10 points (13 px at 96 dpi) is a size where full hinting widens VL Gothic's glyphs.
    for (const char* face : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"})
        for (int points : {8, 9, 10, 11, 12, 14})
            QTest::addRow("%s %d pt", face, points) << QString::fromUtf8(face) << points;
}

void TemplateFontTest::advancesAreTheDesignWidths() {
    QFETCH(QString, face);
    QFETCH(int, points);
    const QByteArray utf8 = face.toUtf8();
    const QFont font =
        TemplateFont(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), points);
    // A tape line, the base-unit sample and the unit captions.
    const QString text = QStringLiteral("[=]     0.999999999 -1.23e+100 ABCXYZabcxyz mbar Torr atm");
    const auto width = [&](bool designMetrics) {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setUseDesignMetrics(designMetrics);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6); // one line, however wide
        const qreal w = line.naturalTextWidth();
        layout.endLayout();
        return w;
    };
    const qreal design = width(true);
    const qreal drawn = width(false);
    QVERIFY2(qAbs(drawn - design) < 0.5,
             qPrintable(QStringLiteral("%1 px drawn, %2 px by design").arg(drawn).arg(design)));
}

QTEST_MAIN(TemplateFontTest)
#include "template_font_test.moc"
