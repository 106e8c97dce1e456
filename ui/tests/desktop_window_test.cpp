// The window's desktop side: copy and paste on their keys and context menus, and what
// assistive technology is told about the controls.
#include "clipboard_actions.h"
#include "key_table.h"
#include "paste_number.h"
#include "ui_test_support.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <map>
#include <set>

using namespace kesvo;
using namespace kesvo::test;

namespace {

// Presses written as key names, run through the command table.
void Press(CCalcDlg& dlg, const QString& keys) {
    // Empty parts are skipped, so an empty string presses nothing, and two key lists can be joined
    // with a space even when the first is empty.
    for (const QString& k : keys.split(' ', Qt::SkipEmptyParts)) {
        // Id 0 means the name is not in the table. QVERIFY2 then marks the test as failed but
        // returns only from this helper, so the calling test runs on with the remaining keys
        // unpressed.
        const int id = CommandOfKey(k.toStdString());
        QVERIFY2(id != 0, qPrintable(k));
        dlg.OnCommand(id, 0);
    }
}

QString Clipboard() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

void SetClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

// A key as the keyboard sends it, to the control that has the focus.
void Key(CCalcDlg& dlg, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // With no focused widget, as on a desktop that did not activate the window, the key goes to
    // the window itself.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &dlg;
    QTest::keyClick(target, key, modifiers);
}

// Found by type among the window's child objects, so the reference must not be used after the
// window is gone.
CClipboardActions& Actions(CCalcDlg& dlg) {
    auto* actions = dlg.findChild<CClipboardActions*>();
    Q_ASSERT(actions);
    return *actions;
}

// The buttons of the window: the push buttons and the unit buttons.
std::vector<const DialogControl*> Buttons(const CCalcDlg& dlg) {
    // The pointers refer to the window's own control entries, not to copies, so use them only
    // while the window lives.
    std::vector<const DialogControl*> out;
    for (const DialogControl& c : dlg.controls())
        if (c.row->kind == res::ControlKind::PUSH || c.row->kind == res::ControlKind::RADIO)
            out.push_back(&c);
    return out;
}

} // namespace

// Qt Test runs init and cleanup around each test and each data row, so rows share no window. The
// system clipboard is shared, which is why init clears it.
class DesktopWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dlg = NewWindow();
        m_dlg->show();
        // Keys, focus and item positions need a window that is really on screen. If it never
        // appears, the failure here keeps the test body from running.
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
        m_dlg->activateWindow();
        // Several rows expect the same copied text, so text left from an earlier row could hide a
        // copy that did nothing.
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    }
    void cleanup() { m_dlg.reset(); }

    void copyKeysCopyTheDisplayAsShownAndChangeNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focusOn"); // "display", or a button's id
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "display";
        QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << "display";
        // Here the button receives the key, and the copy must still take the display's text.
        QTest::newRow("Ctrl+C on a clicked button") << int(Qt::Key_C) << QString::number(IDC_DIGIT_5);
    }
    void copyKeysCopyTheDisplayAsShownAndChangeNothing() {
        QFETCH(int, key);
        QFETCH(QString, focusOn);
        // Button ids travel through the data table as decimal text. For "display" the focus stays
        // where opening the window put it.
        if (focusOn != "display") m_dlg->GetDlgItem(focusOn.toInt())->setFocus(Qt::MouseFocusReason);
        // After EXP the minus is the exponent's sign, not a subtraction, so the display reads
        // 1.5e-3.
        Press(*m_dlg, "1 . 5 EXP - 3");
        // Taken in the middle of number entry, so a copy that ended the entry or altered anything
        // else in the snapshot would show.
        const QString before = Snapshot(*m_dlg);
        Key(*m_dlg, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(Clipboard(), QStringLiteral("1.5e-3"));
        QCOMPARE(Snapshot(*m_dlg), before);
    }

    // The letters of the key table keep their keys with Ctrl held; C, V and Insert without
    // their modifier do nothing.
    void keyTableKeysWinOverCtrlAndBareClipboardKeysDoNothing_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("display");
        QTest::newRow("Ctrl+S is √") << "9" << int(Qt::Key_S) << int(Qt::ControlModifier) << "3";
        QTest::newRow("Ctrl+E is EXP") << "2" << int(Qt::Key_E) << int(Qt::ControlModifier) << "2e";
        // Ten percent of the pending 200 is 20.
        QTest::newRow("Ctrl+P is ％") << "2 0 0 * 1 0" << int(Qt::Key_P) << int(Qt::ControlModifier) << "20";
        QTest::newRow("C alone") << "1 2" << int(Qt::Key_C) << 0 << "12";
        QTest::newRow("V alone") << "1 2" << int(Qt::Key_V) << 0 << "12";
        QTest::newRow("Insert alone") << "1 2" << int(Qt::Key_Insert) << 0 << "12";
        // An extra Shift makes it a different shortcut: a paste would show 7 in place of 12.
        QTest::newRow("Ctrl+Shift+V")
            << "1 2" << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::ShiftModifier) << "12";
    }
    void keyTableKeysWinOverCtrlAndBareClipboardKeysDoNothing() {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, display);
        // The 7 catches both mistakes: a wrong paste would put it on the display, where no row
        // expects it, and a wrong copy would replace it on the clipboard.
        SetClipboard("7");
        Press(*m_dlg, before);
        Key(*m_dlg, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QString::fromStdString(m_dlg->ReadDisplay()), display);
        QCOMPARE(Clipboard(), QStringLiteral("7"));
    }

    // A paste is the same as pressing "C" and typing the number: the whole state agrees.
    void pasteTypesTheNumberAsItsKeys_data() {
        // Columns: keys pressed first, clipboard text, the keys that the paste must equal, and the
        // resulting display.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("display");
        QTest::newRow("fresh") << ""
                               << "123"
                               << "C 1 2 3"
                               << "123";
        // The space and line break around the number are dropped, and the half-typed 12 is
        // replaced, not extended to 123.5.
        QTest::newRow("replaces a half-typed number") << "1 2"
                                                      << " 3.5\n"
                                                      << "C 3 . 5"
                                                      << "3.5";
        // The grouping comma has no key and is dropped. The minus becomes +/- after the digits,
        // since pressing - over the result 8 would start a subtraction.
        QTest::newRow("over a result, grouped and negative") << "5 + 3 ="
                                                             << "-1,234.5"
                                                             << "C 1 2 3 4 . 5 +/-"
                                                             << "-1234.5";
        QTest::newRow("keeps the pending operator") << "5 +"
                                                    << "2e3"
                                                    << "C 2 EXP 3"
                                                    << "2e3";
        // The full-width minus and digits count as their plain forms. The paste replaces the whole
        // number 1.5e, so -12 does not end up as its exponent.
        QTest::newRow("full-width, in exponent entry") << "1 . 5 EXP"
                                                       << "－１２"
                                                       << "C 1 2 +/-"
                                                       << "-12";
        // Ten digits are already typed and an eleventh would be refused, so these nine fit only if
        // the count starts again. The display adds the leading zero.
        QTest::newRow("fresh digit count after ten digits") << "1 2 3 4 5 6 7 8 9 0 +"
                                                            << ".123456789"
                                                            << "C . 1 2 3 4 5 6 7 8 9"
                                                            << "0.123456789";
        // The exponent's sign follows EXP directly, and its leading zeros are kept as typed.
        QTest::newRow("exponent with sign") << ""
                                            << "1.5E-003"
                                            << "C 1 . 5 EXP - 0 0 3"
                                            << "1.5e-003";
        // C alone already leaves a zero, so the expected state is the one without a 0 key pressed
        // after it.
        QTest::newRow("zero over a result") << "2 sqrt"
                                            << "0"
                                            << "C"
                                            << "0";
    }
    void pasteTypesTheNumberAsItsKeys() {
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(QString, display);
        SetClipboard(text);
        Press(*m_dlg, before);
        Key(*m_dlg, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(m_dlg->ReadDisplay()), display);

        // The second window is driven through commands alone, so it needs neither showing nor
        // focus.
        const std::unique_ptr<CCalcDlg> keys = NewWindow();
        Press(*keys, before + ' ' + typed);
        QCOMPARE(Snapshot(*m_dlg), Snapshot(*keys));
        QCOMPARE(Clipboard(), text); // a paste leaves the clipboard as it was
    }

    // The paste replaces the 7 but leaves "5 +" waiting, so = gives 5 + 2000 = 2005.
    void pasteKeepsThePendingOperationAndShiftInsertPastes() {
        SetClipboard("2e3");
        Press(*m_dlg, "5 + 7");
        Key(*m_dlg, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(QString::fromStdString(m_dlg->ReadDisplay()), QStringLiteral("2e3"));
        Press(*m_dlg, "=");
        QCOMPARE(QString::fromStdString(m_dlg->ReadDisplay()), QStringLiteral("2005"));
    }

    void refusedPasteChangesNothing_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << "1 2"
                               << "abc";
        QTest::newRow("empty") << "1 2"
                               << "";
        QTest::newRow("white space only") << "1 2"
                                          << " \n";
        // Ten digits are the most a number takes.
        QTest::newRow("eleven digits") << "1 2"
                                       << "12345678901";
        QTest::newRow("two points") << "1 2"
                                    << "1.2.3";
        // Three exponent digits are accepted, as in 1.5E-003 above; the fourth is too many.
        QTest::newRow("four exponent digits") << "1 2"
                                              << "1e1234";
        // A comma must be followed by a full group of three, as in 1,234.5.
        QTest::newRow("bad grouping") << "1 2"
                                      << "1,23";
        QTest::newRow("an expression") << "1 2"
                                       << "5 + 3";
        // The result 8 must survive, so the text has to be refused before the C of a paste is
        // carried out.
        QTest::newRow("exponent on zero") << "5 + 3 ="
                                          << "0e5";
        QTest::newRow("a unit") << "1 2"
                                << "12 Pa";
        // The text is a good number; the calculator's state is what refuses it.
        QTest::newRow("while an error is shown") << "1 / 0 ="
                                                 << "5";
    }
    void refusedPasteChangesNothing() {
        QFETCH(QString, before);
        QFETCH(QString, text);
        Press(*m_dlg, before);
        SetClipboard(text);
        // The state is compared after both routes, the key and the direct call, because a refusal
        // must leave no trace such as a cleared entry. Only the direct call reports the refusal,
        // by returning false.
        const QString state = Snapshot(*m_dlg);
        Key(*m_dlg, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Snapshot(*m_dlg), state);
        QVERIFY(!PasteNumber(*m_dlg, text.toStdString()));
        QCOMPARE(Snapshot(*m_dlg), state);
    }

    void displayMenusCopyAndPaste() {
        CClipboardActions& actions = Actions(*m_dlg);
        // Memory holds 7 and the display 1.25, so a menu that copies from the wrong read-out is
        // caught.
        Press(*m_dlg, "7 M+ 1 . 2 5");
        // The caller owns the menu. It is never shown: triggering its actions directly is enough,
        // with copy first and paste second.
        const std::unique_ptr<QMenu> display = actions.ContextMenuFor(m_dlg->GetDlgItem(IDC_DISPLAY), {});
        QVERIFY(display);
        QCOMPARE(display->actions().size(), 2);
        display->actions()[0]->trigger();
        QCOMPARE(Clipboard(), QStringLiteral("1.25"));
        // The menu was built before this text was set, so its paste must read the clipboard when
        // triggered, not when the menu was made.
        SetClipboard("-4");
        display->actions()[1]->trigger();
        QCOMPARE(QString::fromStdString(m_dlg->ReadDisplay()), QStringLiteral("-4"));

        const std::unique_ptr<QMenu> memory =
            actions.ContextMenuFor(m_dlg->GetDlgItem(IDC_MEMORY_DISPLAY), {});
        QVERIFY(memory);
        // Memory can be copied but not pasted into.
        QCOMPARE(memory->actions().size(), 1);
        memory->actions()[0]->trigger();
        QCOMPARE(Clipboard(), m_dlg->DlgItem<QLineEdit>(IDC_MEMORY_DISPLAY)->text());
        QCOMPARE(Clipboard(), QStringLiteral("7"));

        // Controls without a menu of their own give null.
        QVERIFY(!actions.ContextMenuFor(m_dlg->GetDlgItem(IDC_DIGIT_1), {}));
    }

    void tapeMenuCopiesTheLineUnderThePointerOrAll() {
        CClipboardActions& actions = Actions(*m_dlg);
        auto* tape = m_dlg->DlgItem<QListWidget>(IDC_TAPE);
        // Subtracting (-2, 2) moves two pixels right and two up from the corner: inside the
        // viewport, but below the few lines these tests put on the tape.
        const QPoint below = tape->viewport()->rect().bottomLeft() - QPoint(-2, 2);
        {
            // An empty tape still gets a menu, with its items disabled.
            const std::unique_ptr<QMenu> empty = actions.ContextMenuFor(tape, below);
            QVERIFY(empty);
            for (QAction* a : empty->actions()) QVERIFY(!a->isEnabled());
        }
        Press(*m_dlg, "1 + 2 =");
        QCOMPARE(tape->count(), 3);
        // Item rectangles are in viewport coordinates, the same ones used for the point below the
        // lines.
        const QPoint second = tape->visualItemRect(tape->item(1)).center();
        const std::unique_ptr<QMenu> menu = actions.ContextMenuFor(tape, second);
        QCOMPARE(menu->actions().size(), 2);
        menu->actions()[0]->trigger();
        QCOMPARE(Clipboard(), tape->item(1)->text());
        // Copying all ends each line with a line break, the last one included, while a single line
        // is copied without one.
        menu->actions()[1]->trigger();
        QCOMPARE(Clipboard(),
                 tape->item(0)->text() + '\n' + tape->item(1)->text() + '\n' + tape->item(2)->text() + '\n');
        // The tape now has lines, but none lies under this point, so copying one line stays
        // disabled.
        QVERIFY(!actions.ContextMenuFor(tape, below)->actions()[0]->isEnabled());
    }

    // The real path: a right click on the tape opens the menu, its first item copies that line.
    void rightClickOnTheTapeOpensItsMenu() {
        auto* tape = m_dlg->DlgItem<QListWidget>(IDC_TAPE);
        Press(*m_dlg, "4 * 5 =");
        const QPoint at = tape->visualItemRect(tape->item(2)).center();
        QStringList shown;
        // Queued before the event is sent, because the open menu holds up sendEvent and this must
        // run meanwhile. The captured locals are still alive then.
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no menu open, the list stays empty and the size check below fails.
            if (!menu) return;
            for (QAction* a : menu->actions()) shown << a->text();
            menu->actions()[0]->trigger();
            // Triggering an action from code does not close the menu, so it is closed here to let
            // sendEvent return.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tape->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tape->viewport(), &event);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(Clipboard(), tape->item(2)->text());
    }

    // Every button: its own name, a description, and through the accessibility interface.
    void everyButtonHasANameAndADescription() {
        const auto buttons = Buttons(*m_dlg);
        // Guards the loop against checking too few buttons. Change the number when a button is
        // added or removed.
        QCOMPARE(buttons.size(), std::size_t{31});
        std::set<QString> names;
        for (const DialogControl* c : buttons) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c->widget);
            QVERIFY(a);
            const QString name = a->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty() && !a->text(QAccessible::Description).isEmpty(),
                     qPrintable(static_cast<QPushButton*>(c->widget)->text()));
            // Inserting fails for a name already in the set, so two buttons that sound alike are
            // reported.
            QVERIFY2(names.insert(name).second, qPrintable(name));
        }
        const std::pair<int, const char*> spoken[] = {
            {IDC_DIGIT_7, "7"},
            {IDC_DIGIT_0, "0"},
            {IDC_SQRT, "square root"},
            {IDC_POINT, "point"},
            {IDC_UNIT_PA, "Pa, pascal"},
            {IDC_UNIT_MBAR, "mbar, millibar"},
            {IDC_UNIT_TORR, "Torr, torr"},
            {IDC_UNIT_ATM, "atm, standard atmosphere"},
            {IDOK, "OFF"},
        };
        for (const auto& [id, name] : spoken)
            QCOMPARE(QAccessible::queryAccessibleInterface(m_dlg->GetDlgItem(id))->text(QAccessible::Name),
                     QString::fromUtf8(name));
    }

    void readOutsExposeTheirTextsAndUnitsTheirCheckedState() {
        // Memory, display and tape hold different content, so mixed-up read-outs would show.
        Press(*m_dlg, "3 M+ 1 + 2");
        QAccessibleInterface* display = QAccessible::queryAccessibleInterface(m_dlg->GetDlgItem(IDC_DISPLAY));
        QCOMPARE(display->text(QAccessible::Name), QStringLiteral("display"));
        QVERIFY(display->textInterface());
        QCOMPARE(display->textInterface()->text(0, display->textInterface()->characterCount()),
                 QStringLiteral("2"));
        QAccessibleInterface* memory =
            QAccessible::queryAccessibleInterface(m_dlg->GetDlgItem(IDC_MEMORY_DISPLAY));
        QCOMPARE(memory->text(QAccessible::Name), QStringLiteral("memory"));
        QCOMPARE(memory->textInterface()->text(0, memory->textInterface()->characterCount()),
                 QStringLiteral("3"));
        auto* tape = m_dlg->DlgItem<QListWidget>(IDC_TAPE);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tape);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("tape"));
        QStringList lines;
        // The list's accessible children must match the tape's lines in number, order and text.
        for (int i = 0; i < list->childCount(); ++i) lines << list->child(i)->text(QAccessible::Name);
        QStringList shown;
        for (int i = 0; i < tape->count(); ++i) shown << tape->item(i)->text();
        QCOMPARE(lines, shown);
        // Two empty lists would also compare equal.
        QVERIFY(!shown.isEmpty());

        Key(*m_dlg, Qt::Key_F4, {});
        // Relies on the unit ids being consecutive. F4 must leave Torr checked and the other units
        // unchecked.
        for (int id = IDC_UNIT_PA; id <= IDC_UNIT_ATM; ++id) {
            const QAccessible::State s =
                QAccessible::queryAccessibleInterface(m_dlg->GetDlgItem(id))->state();
            QVERIFY(s.checkable);
            QCOMPARE(bool(s.checked), id == IDC_UNIT_TORR);
        }
    }

    void tooltipsNameTheKeys() {
        // A tip is the button's face, then its keys in brackets separated by commas. The next test
        // takes tips apart by this form.
        const std::pair<int, const char*> tips[] = {
            {IDC_SQRT, "√ (S)"},          {IDC_DIGIT_7, "７ (7, Num 7)"}, {IDC_EQUAL, "＝ (Enter)"},
            {IDC_CLEAR, "C (Backspace)"}, {IDC_ALL_CLEAR, "AC (Delete)"}, {IDC_UNIT_PA, "Pa (F2)"},
            {IDC_SIGN, "+/- (F12)"},      {IDC_MEM_ADD, "M+ (F9)"},
        };
        for (const auto& [id, tip] : tips) QCOMPARE(m_dlg->GetDlgItem(id)->toolTip(), QString::fromUtf8(tip));
        QVERIFY(m_dlg->GetDlgItem(IDOK)->toolTip().isEmpty()); // no key of the table is "OFF"
    }

    // Each key of the key table is named on exactly one button's tooltip, and pressing the
    // key does what clicking that button does.
    void everyKeyIsOnTheTooltipOfTheButtonItPresses() {
        const auto buttons = Buttons(*m_dlg);
        for (const KeyEntry<CCalcDlg>& k : kKeyTable<CCalcDlg>) {
            const QString name = QString::fromUtf8(k.keyName);
            std::vector<int> on;
            for (const DialogControl* c : buttons) {
                const QString tip = c->widget->toolTip();
                // For "７ (7, Num 7)" the text after " (" is "7, Num 7)", and dropping the last
                // character leaves the key names. An empty tip has nothing to drop.
                const QString keys = tip.mid(tip.indexOf(" (") + 2).chopped(tip.isEmpty() ? 0 : 1);
                // Whole names are compared, so key 7 does not match "Num 7".
                if (!tip.isEmpty() && keys.split(QStringLiteral(", ")).contains(name))
                    on.push_back(c->row->id);
            }
            // Also ensures that on.front() below has an element.
            QVERIFY2(on.size() == 1, qPrintable(name));
            // Both windows are new for each key, so no key's effect carries over to the next.
            const std::unique_ptr<CCalcDlg> byKey = NewWindow();
            // A filled memory, a number and a pending operator give clearing, memory and operator
            // keys something to change.
            Press(*byKey, "7 M+ 1 2 +");
            RunKey(*byKey, k.vk);
            const std::unique_ptr<CCalcDlg> byClick = NewWindow();
            Press(*byClick, "7 M+ 1 2 +");
            byClick->OnCommand(on.front(), 0);
            QVERIFY2(Snapshot(*byKey) == Snapshot(*byClick), qPrintable(name));
        }
    }

private:
    // Holds a window only between init and cleanup.
    std::unique_ptr<CCalcDlg> m_dlg;
};

QTEST_MAIN(DesktopWindowTest)
#include "desktop_window_test.moc"
