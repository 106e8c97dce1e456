// The calculator window on real widgets: both tables reach their handlers by click, menu
// and key; what the window does with the keys that the table does not name; the unit
// buttons; the about box; the home page and help addresses; the window operations.
#include "about_dlg.h"
#include "calc_dlg.h"
#include "command_table.h"
#include "key_table.h"
#include "menu_bar.h"
#include "resources.h"
#include "shell_links.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QtTest>
#include <functional>

using namespace kesvo;
using namespace kesvo::test;

namespace {

using Handler = void (CCalcDlg::*)();

// A state in which every handler leaves a different picture: memory 5, unit mbar, 9 ＋
// pending and 12 being typed.
const Handler kSetup[] = {&CCalcDlg::OnDigit5, &CCalcDlg::OnMemAdd, &CCalcDlg::OnUnitMbar,
                          &CCalcDlg::OnDigit9, &CCalcDlg::OnAdd,    &CCalcDlg::OnDigit1,
                          &CCalcDlg::OnDigit2};

void RunSetup(CCalcDlg& dlg) {
    for (Handler h : kSetup) (dlg.*h)();
}

// What the window must show after the handler, run directly on a window of its own.
QString Expected(Handler handler) {
    auto ref = NewWindow();
    RunSetup(*ref);
    ((*ref).*handler)();
    return Snapshot(*ref);
}

bool IsWindowCommand(int id) {
    return id == IDM_ABOUTBOX || id == ID_HOMEPAGE;
}

QAction* MenuAction(CCalcDlg& dlg, int id) {
    for (QAction* a : dlg.findChildren<QAction*>())
        if (CommandIdOf(a) == id) return a;
    return nullptr;
}

// The X keycode and state that give the code on a keymap, preferring no modifier.
bool FindKeycode(const CKeyMapper& mapper, int vk, quint32* keycode, quint32* state) {
    constexpr quint32 kNumLock = 0x10;
    for (quint32 s : {0u, kNumLock})
        for (quint32 k = 8; k < 256; ++k)
            if (mapper.VkFor(k, s) == vk) {
                *keycode = k;
                *state = s;
                return true;
            }
    return false;
}

// A Qt key that the fallback reads as the code, as QTest types it.
bool FindQtKey(int vk, int* key, Qt::KeyboardModifiers* modifiers) {
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
        for (int k = 0x20; k < 0x7f; ++k)
            if (VkFromQtKey(k, m) == vk) return *key = k, *modifiers = m, true;
        for (int k = Qt::Key_Escape; k < Qt::Key_F35; ++k)
            if (VkFromQtKey(k, m) == vk) return *key = k, *modifiers = m, true;
    }
    return false;
}

void SendNativeKey(CCalcDlg& dlg, quint32 keycode, quint32 state) {
    QWidget* target = dlg.focusWidget() ? dlg.focusWidget() : &dlg;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, keycode, 0, state);
    QApplication::sendEvent(target, &press);
}

std::unique_ptr<CCalcDlg> ShownWindow() {
    auto dlg = NewWindow();
    dlg->show();
    dlg->activateWindow();
    if (!QTest::qWaitForWindowActive(dlg.get())) qWarning("window not active");
    return dlg;
}

// Runs open(), which starts a modal loop, and inside() on the modal dialog once it shows;
// closes the dialog afterwards if inside() left it open.
void WithModal(const std::function<void()>& open, const std::function<void(QDialog*)>& inside) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ran = true;
        inside(modal);
        if (modal && modal->isVisible()) modal->reject();
    });
    open();
    QVERIFY(ran);
}

QPushButton* Button(CCalcDlg& dlg, int id) {
    return dlg.DlgItem<QPushButton>(id);
}

QList<bool> UnitChecks(CCalcDlg& dlg) {
    QList<bool> checks;
    for (int id = IDC_UNIT_PA; id <= IDC_UNIT_ATM; ++id) checks << Button(dlg, id)->isChecked();
    return checks;
}

// Counts the paint events that a widget receives.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

} // namespace

class CalcDlgTest : public QObject {
    Q_OBJECT
private slots:
    void tablesNameEachIdAndKeyOnce();
    void setupTellsHandlersApart();
    void commandRowsByClick_data();
    void commandRowsByClick();
    void keyRowsByKeycode_data();
    void keyRowsByKeycode();
    void keyRowsByQtKey_data();
    void keyRowsByQtKey();
    void otherNotificationCodesRunNothing();
    void unitButtonsFollowClicksMenusAndKeys();
    void unitButtonIsCheckedBeforeItsCommand();
    void setUnitButtonLeavesTheOthers();
    void enterIsConsumed_data();
    void enterIsConsumed();
    void closing_data();
    void closing();
    void spacePressesTheFocusedButton();
    void startFocusIsOnTheDisplay();
    void altMnemonicsOpenTheMenus();
    void aKeyPaintsTheDisplayOnce();
    void tableKeysBeatShortcuts();
    void aboutBox();
    void aboutBoxClosesWithEscape();
    void sysCommandAboutItem_data();
    void sysCommandAboutItem();
    void homePageFromTheMenu();
    void helpFromTheMenuAndF1();
    void tapeOperations();
    void displays();
};

void CalcDlgTest::tablesNameEachIdAndKeyOnce() {
    QList<int> ids;
    for (const auto& c : kCommandTable<CCalcDlg>) {
        QVERIFY2(!ids.contains(c.id), qPrintable(QString::number(c.id)));
        ids << c.id;
    }
    for (int standard : {IDOK, IDCANCEL, ID_HELP}) QVERIFY(!ids.contains(standard));
    QList<int> vks;
    for (const auto& k : kKeyTable<CCalcDlg>) {
        QVERIFY2(!vks.contains(k.vk), qPrintable(QString::number(k.vk, 16)));
        vks << k.vk;
    }
    for (int absent : {vk::F1, vk::Escape, vk::Space, vk::Tab, vk::Separator, vk::Up, vk::Insert})
        QVERIFY(!vks.contains(absent));
    // Every button and menu item has a command: the table's or a standard one.
    for (const res::ControlTemplate& c : res::kMainDialog.controls)
        if (c.kind == res::ControlKind::PUSH || c.kind == res::ControlKind::RADIO)
            QVERIFY2(ids.contains(c.id) || c.id == IDOK, qPrintable(QString::number(c.id)));
    for (const res::MenuEntry& m : res::kMainMenu)
        if (m.row == res::MenuRow::ITEM)
            QVERIFY2(ids.contains(m.id) || m.id == ID_HELP, qPrintable(QString::number(m.id)));
}

void CalcDlgTest::setupTellsHandlersApart() {
    // The routing tests compare pictures; they can only tell a wrong handler from the right
    // one if no two handlers leave the same picture.
    QHash<QString, Handler> seen;
    for (const auto& c : kCommandTable<CCalcDlg>) {
        if (IsWindowCommand(c.id)) continue;
        const QString s = Expected(c.handler);
        QVERIFY2(!seen.contains(s) || seen.value(s) == c.handler, qPrintable(QString::number(c.id)));
        seen.insert(s, c.handler);
    }
    QCOMPARE(seen.size(), 30);
}

void CalcDlgTest::commandRowsByClick_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("byMenu");
    for (const auto& c : kCommandTable<CCalcDlg>) {
        if (IsWindowCommand(c.id)) continue; // they open windows: see the about box and home-page tests
        if (res::FindControl(res::kMainDialog, c.id)) QTest::addRow("button %d", c.id) << c.id << false;
        for (const res::MenuEntry& m : res::kMainMenu)
            if (m.id == c.id) QTest::addRow("menu %d", c.id) << c.id << true;
    }
}

void CalcDlgTest::commandRowsByClick() {
    QFETCH(int, id);
    QFETCH(bool, byMenu);
    Handler handler = nullptr;
    for (const auto& c : kCommandTable<CCalcDlg>)
        if (c.id == id) handler = c.handler;
    auto dlg = ShownWindow();
    RunSetup(*dlg);
    if (byMenu)
        MenuAction(*dlg, id)->trigger();
    else
        ClickThroughWindow(Button(*dlg, id));
    QCOMPARE(Snapshot(*dlg), Expected(handler));
    QVERIFY(dlg->isVisible());
}

void CalcDlgTest::keyRowsByKeycode_data() {
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<int>("vk");
    for (const char* layout : {"us", "jp"})
        for (const auto& k : kKeyTable<CCalcDlg>)
            QTest::addRow("%s %s", layout, k.keyName) << QByteArray(layout) << k.vk;
}

void CalcDlgTest::keyRowsByKeycode() {
    // The program's own path: X keycode and state through the keymap, here built from names.
    QFETCH(QByteArray, layout);
    QFETCH(int, vk);
    auto dlg = ShownWindow();
    QVERIFY(dlg->keyMapper().LoadFromNames(layout.constData()));
    quint32 keycode = 0, state = 0;
    QVERIFY(FindKeycode(dlg->keyMapper(), vk, &keycode, &state));
    RunSetup(*dlg);
    SendNativeKey(*dlg, keycode, state);
    Handler handler = nullptr;
    for (const auto& k : kKeyTable<CCalcDlg>)
        if (k.vk == vk) handler = k.handler;
    QCOMPARE(Snapshot(*dlg), Expected(handler));
}

void CalcDlgTest::keyRowsByQtKey_data() {
    QTest::addColumn<int>("vk");
    for (const auto& k : kKeyTable<CCalcDlg>) QTest::addRow("%s", k.keyName) << k.vk;
}

void CalcDlgTest::keyRowsByQtKey() {
    // Synthetic keys without X keycodes, through the whole window path (shortcut override
    // included) and with a button focused, which must not see the key.
    QFETCH(int, vk);
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QVERIFY(FindQtKey(vk, &key, &modifiers));
    auto dlg = ShownWindow();
    Button(*dlg, IDC_MEM_RECALL)->setFocus();
    RunSetup(*dlg);
    QTest::keyClick(dlg->windowHandle(), Qt::Key(key), modifiers);
    Handler handler = nullptr;
    for (const auto& k : kKeyTable<CCalcDlg>)
        if (k.vk == vk) handler = k.handler;
    QCOMPARE(Snapshot(*dlg), Expected(handler));
    QVERIFY(dlg->isVisible());
}

void CalcDlgTest::otherNotificationCodesRunNothing() {
    auto dlg = ShownWindow();
    RunSetup(*dlg);
    const QString before = Snapshot(*dlg);
    for (const auto& c : kCommandTable<CCalcDlg>) dlg->OnCommand(c.id, 1);
    for (int id : {IDOK, IDCANCEL, ID_HELP}) dlg->OnCommand(id, 5);
    QCOMPARE(Snapshot(*dlg), before);
    QVERIFY(dlg->isVisible());
}

void CalcDlgTest::unitButtonsFollowClicksMenusAndKeys() {
    auto dlg = ShownWindow();
    using L = QList<bool>;
    QCOMPARE(UnitChecks(*dlg), L({true, false, false, false}));
    ClickThroughWindow(Button(*dlg, IDC_UNIT_MBAR));
    QCOMPARE(UnitChecks(*dlg), L({false, true, false, false}));
    ClickThroughWindow(Button(*dlg, IDC_UNIT_MBAR)); // a click never pushes a unit out
    QCOMPARE(UnitChecks(*dlg), L({false, true, false, false}));
    MenuAction(*dlg, IDC_UNIT_TORR)->trigger();
    QCOMPARE(UnitChecks(*dlg), L({false, false, true, false}));
    QTest::keyClick(dlg->windowHandle(), Qt::Key_F5);
    QCOMPARE(UnitChecks(*dlg), L({false, false, false, true}));
    QTest::keyClick(dlg->windowHandle(), Qt::Key_F2);
    QCOMPARE(UnitChecks(*dlg), L({true, false, false, false}));
    QCOMPARE(dlg->m_bUnitPa, 1);
    // Space on a focused unit button is a click too.
    Button(*dlg, IDC_UNIT_ATM)->setFocus();
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Space);
    QCOMPARE(UnitChecks(*dlg), L({false, false, false, true}));
    QCOMPARE(dlg->m_bUnitAtm, 1);
    // The unit menu never shows a check mark.
    for (QAction* a : dlg->findChildren<QAction*>()) QVERIFY(!a->isCheckable());
}

void CalcDlgTest::unitButtonIsCheckedBeforeItsCommand() {
    auto dlg = ShownWindow();
    int unitWhenChecked = -1;
    connect(Button(*dlg, IDC_UNIT_TORR), &QPushButton::toggled, dlg.get(), [&](bool on) {
        if (on) unitWhenChecked = dlg->m_bUnitTorr;
    });
    ClickThroughWindow(Button(*dlg, IDC_UNIT_TORR));
    QCOMPARE(unitWhenChecked, 0); // the command had not run yet
    QCOMPARE(dlg->m_bUnitTorr, 1);
}

void CalcDlgTest::setUnitButtonLeavesTheOthers() {
    auto dlg = NewWindow();
    dlg->SetUnitButton(IDC_UNIT_TORR, true);
    QCOMPARE(UnitChecks(*dlg), QList<bool>({true, false, true, false}));
    dlg->SetUnitButton(IDC_UNIT_PA, false);
    QCOMPARE(UnitChecks(*dlg), QList<bool>({false, false, true, false}));
}

void CalcDlgTest::enterIsConsumed_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void CalcDlgTest::enterIsConsumed() {
    // With "OFF" focused, Enter is "＝" and nothing else: no button press, no closing.
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    auto dlg = ShownWindow();
    Button(*dlg, IDOK)->setFocus();
    RunSetup(*dlg);
    bool offClicked = false;
    connect(Button(*dlg, IDOK), &QPushButton::clicked, dlg.get(), [&] { offClicked = true; });
    QTest::keyClick(dlg->windowHandle(), Qt::Key(key), modifiers);
    QCOMPARE(Snapshot(*dlg), Expected(&CCalcDlg::OnEqual));
    QVERIFY(!offClicked);
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Rejected)); // not ended
}

void CalcDlgTest::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    QTest::newRow("Escape with OFF focused") << "escape-off" << int(QDialog::Rejected);
    QTest::newRow("OFF") << "off" << int(QDialog::Accepted);
    QTest::newRow("close box") << "close" << int(QDialog::Rejected);
}

void CalcDlgTest::closing() {
    QFETCH(QString, how);
    QFETCH(int, result);
    auto dlg = ShownWindow();
    QSignalSpy finished(dlg.get(), &QDialog::finished);
    if (how.startsWith("escape")) {
        if (how == "escape-off") Button(*dlg, IDOK)->setFocus();
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Escape);
    } else if (how == "off") {
        ClickThroughWindow(Button(*dlg, IDOK));
    } else {
        dlg->close();
    }
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), result);
    QVERIFY(!dlg->isVisible());
}

void CalcDlgTest::spacePressesTheFocusedButton() {
    auto dlg = ShownWindow();
    Button(*dlg, IDC_DIGIT_7)->setFocus();
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Space);
    QCOMPARE(dlg->ReadDisplay(), std::string("7"));
}

void CalcDlgTest::startFocusIsOnTheDisplay() {
    auto dlg = ShownWindow();
    QCOMPARE(dlg->focusWidget(), dlg->GetDlgItem(IDC_DISPLAY));
    const QString before = Snapshot(*dlg);
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Space);
    QCOMPARE(Snapshot(*dlg), before);
    QVERIFY(dlg->isVisible());
}

void CalcDlgTest::aKeyPaintsTheDisplayOnce() {
    auto dlg = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QCoreApplication::processEvents(); // the window's first paint is over
    PaintCounter paints;
    dlg->GetDlgItem(IDC_DISPLAY)->installEventFilter(&paints);
    // A digit, and √, which also writes the tape: each press paints the display once, and
    // the release paints nothing more (a line edit would repaint its cursor for it).
    for (Qt::Key key : {Qt::Key_9, Qt::Key_S}) {
        paints.count = 0;
        QTest::keyPress(dlg->windowHandle(), key);
        QCOMPARE(paints.count, 1);
        QTest::keyRelease(dlg->windowHandle(), key);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
    }
    QCOMPARE(dlg->ReadDisplay(), std::string("3"));
}

void CalcDlgTest::altMnemonicsOpenTheMenus() {
    auto dlg = ShownWindow();
    const QString before = Snapshot(*dlg);
    const QList<QMenu*> menus = dlg->findChild<QMenuBar*>()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(menus.size(), 2);
    const std::pair<Qt::Key, int> mnemonics[] = {{Qt::Key_P, 0}, {Qt::Key_H, 1}};
    for (auto [key, index] : mnemonics) {
        QTest::keyClick(dlg->windowHandle(), key, Qt::AltModifier);
        QTRY_VERIFY(menus[index]->isVisible());
        // Escape closes the menu, not the calculator.
        QTest::keyClick(menus[index]->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!menus[index]->isVisible());
        QVERIFY(dlg->isVisible());
    }
    QCOMPARE(Snapshot(*dlg), before); // Alt+P is not "％"
    // F10 opens the menu bar at its first menu, and changes nothing else either.
    QMenuBar* bar = dlg->findChild<QMenuBar*>();
    QTest::keyClick(dlg->windowHandle(), Qt::Key_F10);
    QTRY_COMPARE(bar->activeAction(), bar->actions().first());
    QTest::keyClick(bar->windowHandle() ? bar->windowHandle() : dlg->windowHandle(), Qt::Key_Escape);
    QCOMPARE(Snapshot(*dlg), before);
    QVERIFY(dlg->isVisible());
}

void CalcDlgTest::tableKeysBeatShortcuts() {
    auto dlg = ShownWindow();
    bool stolen = false;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_8), dlg.get());
    connect(shortcut, &QShortcut::activated, dlg.get(), [&] { stolen = true; });
    QTest::keyClick(dlg->windowHandle(), Qt::Key_8);
    QVERIFY(!stolen);
    QCOMPARE(dlg->ReadDisplay(), std::string("8"));
}

void CalcDlgTest::aboutBox() {
    auto dlg = ShownWindow();
    UrlCatcher urls;
    WithModal([&] { MenuAction(*dlg, IDM_ABOUTBOX)->trigger(); },
              [&](QDialog* modal) {
                  auto* about = dynamic_cast<CAboutDlg*>(modal);
                  QVERIFY(about);
                  QCOMPARE(about->windowTitle().toStdString(), std::string(res::kAboutDialog.caption));
                  QVERIFY(!dlg->isEnabled() || QApplication::activeModalWidget() == about);
                  // Centred over the calculator.
                  const QPoint offset = about->frameGeometry().center() - dlg->frameGeometry().center();
                  QVERIFY2(offset.manhattanLength() <= 2,
                           qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
                  auto* link = about->DlgItem<QLabel>(IDC_HOMEPAGE_LINK);
                  QCOMPARE(link->text(), QStringLiteral(KESVO_HOMEPAGE_TEXT));
                  QVERIFY(!link->text().endsWith('/'));
                  QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
                  QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
                  // Only the address is a link; it opens the page and leaves the box open.
                  for (QLabel* label : about->findChildren<QLabel*>())
                      if (label != link && !label->text().isEmpty()) QTest::mouseClick(label, Qt::LeftButton);
                  QVERIFY(urls.urls.isEmpty());
                  QTest::mouseClick(link, Qt::LeftButton);
                  QCOMPARE(urls.urls, QList<QUrl>({QUrl(QStringLiteral(KESVO_HOMEPAGE_URL))}));
                  QVERIFY(about->isVisible());
                  // Keys go to the box, not to the calculator; Enter presses its OK.
                  QTest::keyClick(about->windowHandle(), Qt::Key_1);
                  QTest::keyClick(about->windowHandle(), Qt::Key_Return);
                  QTRY_VERIFY(!about->isVisible());
                  QCOMPARE(about->result(), int(QDialog::Accepted));
              });
    QCOMPARE(dlg->ReadDisplay(), std::string("0"));
    QVERIFY(dlg->isVisible());
    QTest::keyClick(dlg->windowHandle(), Qt::Key_1); // the calculator's keys work again
    QCOMPARE(dlg->ReadDisplay(), std::string("1"));
}

void CalcDlgTest::aboutBoxClosesWithEscape() {
    auto dlg = ShownWindow();
    bool closed = false;
    WithModal([&] { dlg->OnAbout(); },
              [&](QDialog* about) {
                  QTest::keyClick(about->windowHandle(), Qt::Key_Escape);
                  QTRY_VERIFY(!about->isVisible());
                  closed = about->result() == QDialog::Rejected;
              });
    QVERIFY(closed);
    QVERIFY(dlg->isVisible());
}

void CalcDlgTest::sysCommandAboutItem_data() {
    QTest::addColumn<uint>("command");
    QTest::addColumn<bool>("opens");
    QTest::newRow("16") << 16u << true;
    QTest::newRow("31: low bits ignored") << 31u << true;
    QTest::newRow("15") << 15u << false;
    QTest::newRow("32") << 32u << false;
    QTest::newRow("close 0xF060") << 0xF060u << false;
}

void CalcDlgTest::sysCommandAboutItem() {
    QFETCH(uint, command);
    QFETCH(bool, opens);
    auto dlg = ShownWindow();
    bool sawAbout = false;
    QTimer::singleShot(0, [&] {
        if (auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            sawAbout = dynamic_cast<CAboutDlg*>(about) != nullptr;
            about->reject();
        }
    });
    QCOMPARE(dlg->OnSysCommand(command), opens);
    QCoreApplication::processEvents();
    QCOMPARE(sawAbout, opens);
    QVERIFY(dlg->isVisible());
}

void CalcDlgTest::homePageFromTheMenu() {
    auto dlg = ShownWindow();
    UrlCatcher urls;
    MenuAction(*dlg, ID_HOMEPAGE)->trigger();
    QCOMPARE(urls.urls.size(), 1);
    QVERIFY(urls.urls[0].toString().endsWith('/'));
    QCOMPARE(urls.urls[0], QUrl(QStringLiteral(KESVO_HOMEPAGE_URL)));
    QVERIFY(QApplication::activeModalWidget() == nullptr); // no box
}

void CalcDlgTest::helpFromTheMenuAndF1() {
    // The help page ships with the program; where it is missing, help does nothing.
    auto dlg = ShownWindow();
    UrlCatcher urls;
    MenuAction(*dlg, ID_HELP)->trigger();
    QTest::keyClick(dlg->windowHandle(), Qt::Key_F1);
    QTest::keyClick(dlg->windowHandle(), Qt::Key_F1, Qt::ShiftModifier); // not help
    const QString page = HelpPagePath();
    if (page.isEmpty()) {
        QVERIFY(urls.urls.isEmpty());
        return;
    }
    QCOMPARE(urls.urls.size(), 2);
    for (const QUrl& url : urls.urls) {
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), page);
        QVERIFY(QFileInfo(url.toLocalFile()).isFile());
    }
    QVERIFY(dlg->isVisible());
}

void CalcDlgTest::tapeOperations() {
    auto dlg = ShownWindow();
    auto* tape = dlg->DlgItem<QListWidget>(IDC_TAPE);
    for (int i = 0; i < 40; ++i) QCOMPARE(dlg->AppendTapeLine(std::to_string(i)), i);
    QCOMPARE(dlg->DropOldestTapeLine(), 39);
    QCOMPARE(tape->item(0)->text(), QStringLiteral("1"));
    dlg->ShowTapeLine(38);
    QCOMPARE(tape->verticalScrollBar()->value(), tape->verticalScrollBar()->maximum());
    dlg->ShowTapeLine(0);
    QCOMPARE(tape->verticalScrollBar()->value(), 0);
    QVERIFY(tape->selectedItems().isEmpty());
    ClickThroughWindow(tape); // a click selects nothing
    QVERIFY(tape->selectedItems().isEmpty());
    // The engine's own use: a long calculation keeps the newest lines in view.
    for (int i = 0; i < 70; ++i) QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
    QCOMPARE(tape->count(), 101);
    QCOMPARE(tape->verticalScrollBar()->value(), tape->verticalScrollBar()->maximum());
    QVERIFY(tape->verticalScrollBar()->maximum() > 0);
}

void CalcDlgTest::displays() {
    auto dlg = ShownWindow();
    auto* display = dlg->DlgItem<QLineEdit>(IDC_DISPLAY);
    auto* memory = dlg->DlgItem<QLineEdit>(IDC_MEMORY_DISPLAY);
    QCOMPARE(display->text(), QStringLiteral("0"));
    QCOMPARE(memory->text(), QStringLiteral("0"));
    QCOMPARE(display->palette().color(QPalette::Text), QColor(0, 0, 255));
    QVERIFY(memory->palette().color(QPalette::Text) != QColor(0, 0, 255));
    QVERIFY(!display->hasSelectedText()); // shown in blue, not as a selection
    QVERIFY(display->isReadOnly() && memory->isReadOnly());
    dlg->WriteDisplay("ERROR");
    QCOMPARE(dlg->ReadDisplay(), std::string("ERROR"));
    // Typing into the display is not possible; the keys go to the calculator.
    ClickThroughWindow(display);
    QTest::keyClick(dlg->windowHandle(), Qt::Key_X);
    QCOMPARE(dlg->ReadDisplay(), std::string("ERROR"));
    // The accessible names that screen readers read.
    QCOMPARE(display->accessibleName(), QStringLiteral("display"));
    QCOMPARE(memory->accessibleName(), QStringLiteral("memory"));
    QCOMPARE(dlg->GetDlgItem(IDC_TAPE)->accessibleName(), QStringLiteral("tape"));
}

QTEST_MAIN(CalcDlgTest)
#include "calc_dlg_test.moc"
