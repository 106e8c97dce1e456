// The window at a device pixel ratio of 2 (QT_SCALE_FACTOR=2): laid out twice as large in
// device pixels, drawn at that resolution, with no control cut or newly overlapping. The
// scale factor is read when the toolkit starts, so the test runs itself once per factor
// and compares what the two runs report.
#include "ui_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <cstdio>
#include <cstring>

using namespace kesvo;
using namespace kesvo::test;

namespace {

constexpr const char* kReportArg = "--report-layout";

QJsonArray RectJson(const QRect& r, qreal scale) {
    return {qRound(r.x() * scale), qRound(r.y() * scale), qRound(r.width() * scale),
            qRound(r.height() * scale)};
}

QRect JsonRect(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return {a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
}

// The child run: the window's and every control's rectangle in device pixels, whether
// each caption fits its control, and the size of the window's picture.
int ReportLayout(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::unique_ptr<CCalcDlg> dlg = NewWindow();
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get())) return 2;
    const qreal dpr = dlg->devicePixelRatioF();
    QJsonArray controls;
    for (const DialogControl& c : dlg->controls()) {
        const QRect r(c.widget->mapTo(dlg.get(), QPoint()), c.widget->size());
        bool fits = true;
        if (auto* b = qobject_cast<QAbstractButton*>(c.widget)) {
            const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
            fits = text.width() <= b->width() && text.height() <= b->height();
        }
        controls.append(QJsonObject{{"id", c.row->id},
                                    {"kind", static_cast<int>(c.row->kind)},
                                    {"rect", RectJson(r, dpr)},
                                    {"fits", fits}});
    }
    const QPixmap picture = dlg->grab();
    const QJsonObject report{
        {"dpr", dpr},
        {"window", RectJson(QRect(QPoint(), dlg->size()), dpr)},
        {"client", RectJson(QRect(dlg->client()->mapTo(dlg.get(), QPoint()), dlg->client()->size()), dpr)},
        {"picture", QJsonArray{picture.width(), picture.height()}},
        {"controls", controls}};
    std::fputs(QJsonDocument(report).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

} // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

    static QJsonObject Run(const char* scale) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_SCALE_FACTOR", scale);
        env.remove("QT_SCREEN_SCALE_FACTORS");
        env.remove("QT_AUTO_SCREEN_SCALE_FACTOR");
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {kReportArg});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

private slots:
    void twiceAsLargeSharpAndNothingCutOrOverlapping() {
        const QJsonObject one = Run("1");
        const QJsonObject two = Run("2");
        QVERIFY2(!one.isEmpty() && !two.isEmpty(), "the layout report failed");
        QCOMPARE(one["dpr"].toDouble(), 1.0);
        QCOMPARE(two["dpr"].toDouble(), 2.0);

        // The window and its picture: twice the pixels, drawn at that resolution.
        const QRect window1 = JsonRect(one["window"]), window2 = JsonRect(two["window"]);
        QCOMPARE(window2.size(), window1.size() * 2);
        const QJsonArray picture = two["picture"].toArray();
        QCOMPARE(QSize(picture[0].toInt(), picture[1].toInt()), window2.size());

        const QJsonArray controls1 = one["controls"].toArray(), controls2 = two["controls"].toArray();
        QCOMPARE(controls2.size(), controls1.size());
        QVERIFY(controls1.size() >= 36);
        const QRect client2 = JsonRect(two["client"]);
        for (qsizetype i = 0; i < controls1.size(); ++i) {
            const QJsonObject c1 = controls1[i].toObject(), c2 = controls2[i].toObject();
            const QByteArray what = QByteArray::number(c1["id"].toInt());
            const QRect r1 = JsonRect(c1["rect"]), r2 = JsonRect(c2["rect"]);
            QVERIFY2(r2 == QRect(r1.topLeft() * 2, r1.size() * 2), what);
            QVERIFY2(client2.contains(r2), what);
            QVERIFY2(c2["fits"].toBool() || !c1["fits"].toBool(), what + " has its caption cut at scale 2");
            QVERIFY2(c1["fits"].toBool(), what + " has its caption cut");
            // Controls apart at scale 1 stay apart (the group box holds its unit buttons).
            for (qsizetype j = 0; j < i; ++j) {
                const QRect o1 = JsonRect(controls1[j].toObject()["rect"]);
                const QRect o2 = JsonRect(controls2[j].toObject()["rect"]);
                if (!r1.intersects(o1)) QVERIFY2(!r2.intersects(o2), what + " overlaps another control");
            }
        }
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kReportArg) == 0) return ReportLayout(argc, argv);
    QCoreApplication app(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hidpi_test.moc"
