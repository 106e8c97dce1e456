// Key events to virtual-key codes: keysym pairs, the Qt-key fallback, and whole keymaps
// built from layout names (US, Japanese, both) read by X keycode and core state.
#include "calc_engine.h"
#include "key_mapper.h"
#include "key_table.h"

#include <QtTest>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

using namespace kesvo;

namespace {
// X core state bits and the second layout group.
constexpr std::uint32_t kShift = 0x1, kLock = 0x2, kCtrl = 0x4, kNumLock = 0x10, kGroup2 = 1u << 13;
// X keycodes (evdev + 8) of a pc105 keyboard.
constexpr std::uint32_t kKey8 = 17, kKeyE = 26, kKeySemicolon = 47, kKeyApostrophe = 48, kKeyEqual = 21,
                        kKeyMinus = 20, kKeyBackspace = 22, kKeyReturn = 36, kKeyDelete = 119, kKeyF2 = 68,
                        kKeyF12 = 96, kKp8 = 80, kKp5 = 84, kKp0 = 90, kKpDecimal = 91, kKpAdd = 86,
                        kKpSubtract = 82, kKpMultiply = 63, kKpDivide = 106, kKpEnter = 104, kKeyEscape = 9,
                        kKeySpace = 65, kKeyF1 = 67, kKeyP = 33, kKeyS = 39, kKeyY = 29;
} // namespace

// Qt Test runs a slot ending in _data first and then its namesake once per row, so the names must
// stay paired. Each test builds its own mapper, so no keymap carries over from one row or test to
// the next.
class KeyMapperTest : public QObject {
    Q_OBJECT
private slots:
    void keysyms_data();
    void keysyms();
    void qtKeys_data();
    void qtKeys();
    void keycodes_data();
    void keycodes();
    void everyTableKeyIsOnBothLayouts_data();
    void everyTableKeyIsOnBothLayouts();
    void unknownLayoutKeepsTheKeymap();
    void keymapFromText();
    void layoutChangeEventsReload();
};

// Both levels of a key go in, because the unshifted keysym alone does not settle the code:
// semicolon with plus gives OemPlus, semicolon with colon gives Oem1.
void KeyMapperTest::keysyms_data() {
    QTest::addColumn<uint>("unshifted");
    QTest::addColumn<uint>("shifted");
    QTest::addColumn<int>("vk");
    QTest::newRow("US 8*") << uint(XKB_KEY_8) << uint(XKB_KEY_asterisk) << 0x38;
    QTest::newRow("JP 8(") << uint(XKB_KEY_8) << uint(XKB_KEY_parenleft) << 0x38;
    QTest::newRow("e") << uint(XKB_KEY_e) << uint(XKB_KEY_E) << int('E');
    QTest::newRow("US =+") << uint(XKB_KEY_equal) << uint(XKB_KEY_plus) << vk::OemPlus;
    QTest::newRow("JP ;+") << uint(XKB_KEY_semicolon) << uint(XKB_KEY_plus) << vk::OemPlus;
    QTest::newRow("US ;:") << uint(XKB_KEY_semicolon) << uint(XKB_KEY_colon) << vk::Oem1;
    QTest::newRow("JP :*") << uint(XKB_KEY_colon) << uint(XKB_KEY_asterisk) << vk::Oem1;
    QTest::newRow("-") << uint(XKB_KEY_minus) << uint(XKB_KEY_underscore) << vk::OemMinus;
    // An equal sign on the shifted level must not turn the key into OemPlus. Minus below it
    // decides, while equal below plus is OemPlus.
    QTest::newRow("JP -=") << uint(XKB_KEY_minus) << uint(XKB_KEY_equal) << vk::OemMinus;
    QTest::newRow(".") << uint(XKB_KEY_period) << uint(XKB_KEY_greater) << vk::OemPeriod;
    QTest::newRow("/") << uint(XKB_KEY_slash) << uint(XKB_KEY_question) << vk::Oem2;
    // The digit is found on the shifted level too: ampersand and 1 give 0x31, the same code as a
    // key with 1 unshifted.
    QTest::newRow("AZERTY &1") << uint(XKB_KEY_ampersand) << uint(XKB_KEY_1) << 0x31;
    // This row and the next hold the same two keysyms in opposite order. The first one decides, so
    // KP_8 then KP_Up is Numpad0 + 8, and KP_Up then KP_8 is Up.
    QTest::newRow("KP_8") << uint(XKB_KEY_KP_8) << uint(XKB_KEY_KP_Up) << vk::Numpad0 + 8;
    QTest::newRow("KP_Up (Num Lock off)") << uint(XKB_KEY_KP_Up) << uint(XKB_KEY_KP_8) << vk::Up;
    QTest::newRow("KP_Delete (Num Lock off)")
        << uint(XKB_KEY_KP_Delete) << uint(XKB_KEY_KP_Decimal) << vk::Delete;
    QTest::newRow("KP_Add") << uint(XKB_KEY_KP_Add) << uint(XKB_KEY_KP_Add) << vk::Add;
    QTest::newRow("KP_Divide") << uint(XKB_KEY_KP_Divide) << uint(XKB_KEY_KP_Divide) << vk::Divide;
    QTest::newRow("KP_Enter") << uint(XKB_KEY_KP_Enter) << uint(XKB_KEY_KP_Enter) << vk::Return;
    QTest::newRow("F12") << uint(XKB_KEY_F12) << uint(XKB_KEY_F12) << vk::F12;
    // Zero means that the pair yields no code. The letter codes of the ru rows in keycodes_data
    // therefore come from the key's place, not from its keysyms.
    QTest::newRow("Cyrillic letter") << uint(XKB_KEY_Cyrillic_ie) << uint(XKB_KEY_Cyrillic_IE) << 0;
}

void KeyMapperTest::keysyms() {
    QFETCH(uint, unshifted);
    QFETCH(uint, shifted);
    QFETCH(int, vk);
    QCOMPARE(VkFromKeysyms(unshifted, shifted), vk);
}

// A value must have exactly the type of its column, or Qt Test stops at that row. Hence the int()
// around the Qt::Key values and the explicit Qt::KeyboardModifiers around single flags.
void KeyMapperTest::qtKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("vk");
    QTest::newRow("8") << int(Qt::Key_8) << Qt::KeyboardModifiers() << 0x38;
    // Qt reports the character after Shift, so the key has to be worked back from it. With no
    // keymap at hand an asterisk is taken as Shift+8 of the US layout, though on a Japanese
    // keyboard it sits on the colon key. The keypad flag in the next row turns the same
    // Key_Asterisk into Multiply.
    QTest::newRow("shift+8 is *") << int(Qt::Key_Asterisk) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << 0x38;
    QTest::newRow("KP *") << int(Qt::Key_Asterisk) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                          << vk::Multiply;
    QTest::newRow("KP 8") << int(Qt::Key_8) << Qt::KeyboardModifiers(Qt::KeypadModifier) << vk::Numpad0 + 8;
    QTest::newRow("+ of =+") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::ShiftModifier) << vk::OemPlus;
    QTest::newRow("KP +") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier) << vk::Add;
    QTest::newRow(":") << int(Qt::Key_Colon) << Qt::KeyboardModifiers(Qt::ShiftModifier) << vk::Oem1;
    QTest::newRow("KP Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                              << vk::Return;
    // The keypad flag alone must not produce a Numpad code. A keypad key that arrives as Home or
    // Delete keeps its navigation code, while Key_8 with the same flag is Numpad0 + 8.
    QTest::newRow("KP Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::KeypadModifier) << vk::Home;
    QTest::newRow("KP Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                               << vk::Delete;
    QTest::newRow("E with Shift") << int(Qt::Key_E) << Qt::KeyboardModifiers(Qt::ShiftModifier) << int('E');
    QTest::newRow("F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers() << vk::F1;
    QTest::newRow("unknown") << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << 0;
}

void KeyMapperTest::qtKeys() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, vk);
    QCOMPARE(VkFromQtKey(key, modifiers), vk);
}

// Each row is a physical key and the modifier state held with it. The same keycode can change its
// code with the layout: 47 is Oem1 on us and OemPlus on jp, 48 is Oem7 on us and Oem1 on jp.
void KeyMapperTest::keycodes_data() {
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<uint>("keycode");
    QTest::addColumn<uint>("state");
    QTest::addColumn<int>("vk");
    const QByteArray us = "us", jp = "jp", both = "us,jp";
    QTest::newRow("us 8") << us << uint(kKey8) << 0u << 0x38;
    // Shift, Ctrl and Caps Lock must leave the code of a typing key alone, since a virtual-key
    // code names the key and not the character. The keypad digits further down are the exception.
    QTest::newRow("us shift+8") << us << uint(kKey8) << kShift << 0x38;
    QTest::newRow("us ctrl+8") << us << uint(kKey8) << kCtrl << 0x38;
    QTest::newRow("jp shift+8") << jp << uint(kKey8) << kShift << 0x38;
    QTest::newRow("us e") << us << uint(kKeyE) << 0u << int('E');
    QTest::newRow("us Caps Lock e") << us << uint(kKeyE) << kLock << int('E');
    QTest::newRow("us ;:") << us << uint(kKeySemicolon) << 0u << vk::Oem1;
    QTest::newRow("jp ;+") << jp << uint(kKeySemicolon) << 0u << vk::OemPlus;
    QTest::newRow("jp shift ;+") << jp << uint(kKeySemicolon) << kShift << vk::OemPlus;
    QTest::newRow("jp :*") << jp << uint(kKeyApostrophe) << 0u << vk::Oem1;
    QTest::newRow("jp shift :*") << jp << uint(kKeyApostrophe) << kShift << vk::Oem1;
    QTest::newRow("us '\"") << us << uint(kKeyApostrophe) << 0u << vk::Oem7;
    QTest::newRow("us =+") << us << uint(kKeyEqual) << kShift << vk::OemPlus;
    QTest::newRow("jp ^~") << jp << uint(kKeyEqual) << 0u << vk::Oem7;
    QTest::newRow("jp -=") << jp << uint(kKeyMinus) << kShift << vk::OemMinus;
    QTest::newRow("Backspace") << us << uint(kKeyBackspace) << 0u << vk::Back;
    QTest::newRow("Return") << us << uint(kKeyReturn) << 0u << vk::Return;
    QTest::newRow("Delete") << us << uint(kKeyDelete) << 0u << vk::Delete;
    QTest::newRow("Escape") << us << uint(kKeyEscape) << 0u << vk::Escape;
    QTest::newRow("Space") << us << uint(kKeySpace) << 0u << vk::Space;
    QTest::newRow("F1") << us << uint(kKeyF1) << 0u << vk::F1;
    QTest::newRow("F2") << jp << uint(kKeyF2) << 0u << vk::F2;
    QTest::newRow("F12") << us << uint(kKeyF12) << kShift << vk::F12;
    QTest::newRow("KP_8") << us << uint(kKp8) << kNumLock << vk::Numpad0 + 8;
    QTest::newRow("KP_0 jp") << jp << uint(kKp0) << kNumLock << vk::Numpad0;
    QTest::newRow("KP_8 Num Lock off") << us << uint(kKp8) << 0u << vk::Up;
    QTest::newRow("KP_5 Num Lock off") << us << uint(kKp5) << 0u << vk::Clear;
    QTest::newRow("KP_Decimal Num Lock off is Delete") << us << uint(kKpDecimal) << 0u << vk::Delete;
    QTest::newRow("KP_Decimal") << us << uint(kKpDecimal) << kNumLock << vk::Decimal;
    // Shift cancels Num Lock on the keypad digits: with both bits set the key gives Up, as with
    // neither set. Num Lock alone gives Numpad0 + 8.
    QTest::newRow("shift+KP_8 is Up, as Windows") << us << uint(kKp8) << (kNumLock | kShift) << vk::Up;
    QTest::newRow("KP_Add") << us << uint(kKpAdd) << kNumLock << vk::Add;
    QTest::newRow("KP_Add Num Lock off") << us << uint(kKpAdd) << 0u << vk::Add;
    QTest::newRow("KP_Subtract") << jp << uint(kKpSubtract) << 0u << vk::Subtract;
    QTest::newRow("KP_Multiply") << us << uint(kKpMultiply) << kShift << vk::Multiply;
    QTest::newRow("KP_Divide") << us << uint(kKpDivide) << 0u << vk::Divide;
    QTest::newRow("KP_Enter") << us << uint(kKpEnter) << 0u << vk::Return;
    QTest::newRow("us,jp group 1 ;:") << both << uint(kKeySemicolon) << 0u << vk::Oem1;
    // The group is read from the state given with each key, so one loaded keymap serves both
    // layouts. Keycode 47 is Oem1 with the group bits clear and OemPlus with kGroup2 set, without
    // a reload in between.
    QTest::newRow("us,jp group 2 ;+") << both << uint(kKeySemicolon) << kGroup2 << vk::OemPlus;
    QTest::newRow("us,jp group 2 :*") << both << uint(kKeyApostrophe) << (kGroup2 | kShift) << vk::Oem1;
    // Layouts without Latin letters: the code of the US key in the same place, as Windows
    // gives it; Latin layouts keep going by the letter.
    const QByteArray ru = "ru", gr = "gr", de = "de";
    QTest::newRow("ru E is EXP") << ru << uint(kKeyE) << 0u << int('E');
    QTest::newRow("ru shift P") << ru << uint(kKeyP) << kShift << int('P');
    QTest::newRow("ru S") << ru << uint(kKeyS) << 0u << int('S');
    QTest::newRow("ru ;: place") << ru << uint(kKeySemicolon) << 0u << vk::Oem1;
    QTest::newRow("ru 8 stays 8") << ru << uint(kKey8) << kShift << 0x38;
    QTest::newRow("gr P") << gr << uint(kKeyP) << 0u << int('P');
    // Keycode 29 is Y on us, but the German layout puts a Latin z there, so the letter wins over
    // the place.
    QTest::newRow("de Z where us has Y") << de << uint(kKeyY) << 0u << int('Z');
}

void KeyMapperTest::keycodes() {
    QFETCH(QByteArray, layout);
    QFETCH(uint, keycode);
    QFETCH(uint, state);
    QFETCH(int, vk);
    CKeyMapper mapper;
    // QVERIFY leaves the function on failure, so VkFor is not asked without a keymap. The layout
    // is compiled from the XKB data installed on the machine, and a missing layout fails here.
    QVERIFY(mapper.LoadFromNames(layout.constData()));
    QCOMPARE(mapper.VkFor(keycode, state), vk);
}

void KeyMapperTest::everyTableKeyIsOnBothLayouts_data() {
    QTest::addColumn<QByteArray>("layout");
    QTest::newRow("us") << QByteArray("us");
    QTest::newRow("jp") << QByteArray("jp");
}

void KeyMapperTest::everyTableKeyIsOnBothLayouts() {
    // Every code of the key table must come from some key of the keyboard with Num Lock on.
    QFETCH(QByteArray, layout);
    CKeyMapper mapper;
    QVERIFY(mapper.LoadFromNames(layout.constData()));
    QList<int> produced;
    // These are all the keycodes X can send, 8 to 255. Num Lock must be on, because without it the
    // keypad digits give navigation codes and their table entries would have no key. Shift is not
    // tried, so a table code has to be reachable without it.
    for (std::uint32_t keycode = 8; keycode < 256; ++keycode) produced << mapper.VkFor(keycode, kNumLock);
    // The check goes one way: keys whose code is not in the table are ignored.
    for (const auto& k : kKeyTable<CCalcEngine>)
        QVERIFY2(produced.contains(k.vk), qPrintable(QStringLiteral("no key gives 0x%1").arg(k.vk, 2, 16)));
}

void KeyMapperTest::unknownLayoutKeepsTheKeymap() {
    CKeyMapper mapper;
    QVERIFY(mapper.LoadFromNames("jp"));
    QVERIFY(!mapper.LoadFromNames("no-such-layout-xx"));
    QVERIFY(mapper.IsValid());
    // OemPlus on keycode 47 proves that the jp keymap survived the failed load. Had the mapper
    // fallen back to us, the answer would be Oem1.
    QCOMPARE(mapper.VkFor(kKeySemicolon, 0), vk::OemPlus);
}

void KeyMapperTest::keymapFromText() {
    // A compositor sends the keymap as text: it must map every key as the keymap it came from.
    for (const char* layout : {"jp", "us,jp"}) {
        CKeyMapper byNames;
        QVERIFY(byNames.LoadFromNames(layout));
        // Without this flag the XKB_DEFAULT_ environment variables could fill in the names left
        // empty below, such as the options, and the text would describe a different keymap from
        // the one compared with.
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        const xkb_rule_names names{"evdev", "pc105", layout, "", nullptr};
        xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        // The string is allocated by libxkbcommon and belongs to the caller, who releases it with
        // free. The lookups below come after that, so the mapper must not go on reading the text
        // it was given.
        char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        CKeyMapper byText;
        QVERIFY(byText.LoadFromString(text));
        free(text);
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
        // Each layout is compared on 248 keycodes in 4 states, 992 lookups. For jp alone kGroup2
        // names a group that does not exist, and both mappers must treat it alike.
        for (std::uint32_t keycode = 8; keycode < 256; ++keycode)
            for (std::uint32_t state : {0u, kShift, kNumLock, kGroup2})
                QCOMPARE(byText.VkFor(keycode, state), byNames.VkFor(keycode, state));
    }
    CKeyMapper mapper;
    QVERIFY(mapper.LoadFromNames("jp"));
    // Broken and empty text must both be refused and leave the jp keymap in use, as the last
    // lookup shows.
    QVERIFY(!mapper.LoadFromString("xkb_keymap { broken"));
    QVERIFY(!mapper.LoadFromString(""));
    QCOMPARE(mapper.VkFor(kKeySemicolon, 0), vk::OemPlus);
}

void KeyMapperTest::layoutChangeEventsReload() {
    // The X server hands out the extension's event base at run time, so the watcher is told it and
    // any value would serve here.
    constexpr int kXkbBase = 85;
    int reloads = 0;
    CKeymapWatcher watcher(kXkbBase, [&reloads] { ++reloads; });
    // All XKB events share one response code in byte 0 and tell their kind in byte 1; the other 30
    // bytes stay zero. The filter's result is returned because it must be false each time, or Qt
    // would not see the event.
    auto feed = [&watcher](QByteArray type, std::uint8_t response, std::uint8_t xkbType) {
        std::uint8_t event[32] = {response, xkbType};
        return watcher.nativeEventFilter(type, event, nullptr);
    };
    QVERIFY(!feed("xcb_generic_event_t", kXkbBase, 0));        // NewKeyboardNotify
    // The top bit marks an event sent by a client: 85 | 0x80 is 213, and the filter has to drop
    // that bit to find 85 again.
    QVERIFY(!feed("xcb_generic_event_t", kXkbBase | 0x80, 1)); // MapNotify, sent by a client
    QVERIFY(!feed("xcb_generic_event_t", kXkbBase, 2));        // StateNotify: a modifier, no new map
    QVERIFY(!feed("xcb_generic_event_t", 2, 0));               // a core KeyPress
    QVERIFY(!feed("windows_generic_MSG", kXkbBase, 0));
    // Only the first two events count. The KeyPress has the same second byte as the first event
    // but the wrong response code, and the last call has the right bytes under another event type.
    QCOMPARE(reloads, 2);
    // A base of 0 has to switch the watcher off. The zeroed event below would otherwise match it,
    // with response 0 equal to base 0 and kind 0, and raise the count to 3.
    CKeymapWatcher offX11(0, [&reloads] { ++reloads; });
    std::uint8_t event[32] = {0, 0};
    offX11.nativeEventFilter("xcb_generic_event_t", event, nullptr);
    QCOMPARE(reloads, 2);
}

// No window system is needed: the keymaps are compiled by libxkbcommon and the events are built by
// hand.
QTEST_GUILESS_MAIN(KeyMapperTest)
#include "key_mapper_test.moc"
