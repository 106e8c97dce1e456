// What the window reads at start: its icon and the style's icons without the image
// plugins, and no plugin loaded at all to show the window.
#include "app_style.h"
#include "calc_app.h"
#include "program_icon.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QtTest>

using namespace kesvo;
using namespace kesvo::test;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { CCalcApp::InitToolkit(); }
    void windowLoadsNoImagePlugin();
    void programIconHasBothSizes();
    void deferredIconIsTheBaseStylesIcon();
};

void StartupTest::windowLoadsNoImagePlugin() {
    // Each image plugin is a library of its own; loading them all to probe the first image
    // read from a file is the largest cost that the window does not need.
    auto dlg = NewWindow();
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->grab(); // every control drawn once
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libQt6Widgets")); // the list is the real one
    QVERIFY2(!mapped.contains("/imageformats/"), "an image plugin was loaded to show the window");
}

void StartupTest::programIconHasBothSizes() {
    // Read without the image plugins: the built-in PNG reader must still find both files.
    const QIcon icon = ProgramIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));
}

void StartupTest::deferredIconIsTheBaseStylesIcon() {
    // An icon asked for at start and read when drawn is the icon the base style gives.
    CAppStyle style;
    const QIcon deferred = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon direct = style.baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(!deferred.isNull());
    QCOMPARE(deferred.pixmap(16, 16).toImage(), direct.pixmap(16, 16).toImage());
    QCOMPARE(deferred.availableSizes(), direct.availableSizes());
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
