#include "calc_dlg.h"

#include "about_dlg.h"
#include "calc_app.h"
#include "clipboard_actions.h"
#include "clipboard_keys.h"
#include "command_table.h"
#include "describe_controls.h"
#include "key_table.h"
#include "legible_colour.h"
#include "menu_bar.h"
#include "program_icon.h"
#include "shell_links.h"
#include "template_font.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <optional>

namespace kesvo {
namespace {

// The system command of the close box.
constexpr unsigned kScClose = 0xF060;

bool IsTableKey(int vk) {
    return std::ranges::any_of(kKeyTable<CCalcDlg>, [vk](const auto& k) { return k.vk == vk; });
}

// The modifiers that the clipboard keys compare; the keypad flag is not one of them.
unsigned HeldModifiers(const QKeyEvent& key) {
    struct Row {
        Qt::KeyboardModifier qt;
        unsigned held;
    };
    static constexpr Row kRows[] = {{Qt::ShiftModifier, mod::Shift},
                                    {Qt::ControlModifier, mod::Ctrl},
                                    {Qt::AltModifier, mod::Alt},
                                    {Qt::MetaModifier, mod::Meta}};
    unsigned held = 0;
    for (const Row& r : kRows)
        if (key.modifiers() & r.qt) held |= r.held;
    return held;
}

QString FromText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CCalcDlg::CCalcDlg(QWidget* parent)
    : CCalcEngine(static_cast<IWindowOps&>(*this)), // only kept; used once the window exists
      CTemplateDialog(res::kMainDialog,
                      CreateMenuBar(res::kMainMenu, nullptr, [this](int id) { OnCommand(id, 0); }), parent),
      m_hIcon(ProgramIcon()) {
    for (const DialogControl& c : controls()) {
        OnCtlColor(*c.widget, c.row->id);
        const int id = c.row->id;
        if (c.row->kind == res::ControlKind::PUSH)
            connect(static_cast<QPushButton*>(c.widget), &QPushButton::clicked, this,
                    [this, id] { OnCommand(id, 0); });
        else if (c.row->kind == res::ControlKind::RADIO)
            connect(static_cast<QPushButton*>(c.widget), &QPushButton::clicked, this,
                    [this, id] { OnUnitClicked(id); });
    }
    DescribeControls(*this);

    // F1 is the dialog's own key, not the table's: it asks for help when no control took it.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { OnCommand(ID_HELP, 0); });
    // F10, like Alt alone, opens the menu bar at its first menu.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (auto* bar = findChild<QMenuBar*>(); bar && !bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().first());
    });

    // The clipboard keys and the key table see every key of this window before the
    // focused control does.
    m_clipboard = new CClipboardActions(*this);
    qApp->installEventFilter(this);
    OnInitDialog();
}

CCalcDlg::~CCalcDlg() {
    OnDestroy();
}

void CCalcDlg::OnInitDialog() {
    // The window manager owns the title-bar menu on X11, so there is no system menu to
    // extend: the about box is on the Help menu. The window icon stands for the picture
    // that a minimised Windows window paints.
    setWindowIcon(m_hIcon);
    SetDisplayFont(res::kMainDialog.fontFace);
    InitCalculatorState();
    // No control has a tab stop; the display takes the focus so that Space presses nothing.
    if (QWidget* display = GetDlgItem(IDC_DISPLAY)) display->setFocus(Qt::OtherFocusReason);
}

void CCalcDlg::OnCtlColor(QWidget& control, int id) {
    if (id != IDC_DISPLAY) return;
    // Blue on the field; in a dark theme a lighter blue, so that the digits stay legible.
    QPalette p = control.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Text, LegibleBlue(p.color(group, QPalette::Base)));
    control.setPalette(p);
}

void CCalcDlg::OnDestroy() {
    qApp->removeEventFilter(this);
    if (m_keymapWatcher) qApp->removeNativeEventFilter(m_keymapWatcher.get());
    m_fontDisplay = QFont();
}

void CCalcDlg::OnCommand(int id, int notifyCode) {
    struct StandardCommand {
        int id;
        void (CCalcDlg::*handler)();
    };
    static constexpr StandardCommand kStandardCommands[] = {
        {IDOK, &CCalcDlg::OnOK},
        {IDCANCEL, &CCalcDlg::OnCancel},
        {ID_HELP, &CCalcDlg::OnHelp},
    };
    if (notifyCode != 0 || RunCommand(*this, id, notifyCode)) return;
    for (const StandardCommand& c : kStandardCommands)
        if (c.id == id) (this->*c.handler)();
}

bool CCalcDlg::OnSysCommand(unsigned command) {
    if ((command & 0xFFF0) != IDM_ABOUTBOX) return false;
    OnAbout();
    return true;
}

void CCalcDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
    // The owner takes the keyboard back, as Windows hands it back when a modal box ends;
    // without a window manager nobody else would.
    activateWindow();
}

void CCalcDlg::OnHomePage() {
    OpenHomePage();
}

void CCalcDlg::OnHelp() {
    theApp.OnHelp();
}

void CCalcDlg::OnUnitClicked(int id) {
    // An auto radio button: the clicked one is checked already; the rest of its group is
    // cleared before the command runs.
    for (const DialogControl& c : controls())
        if (c.row->kind == res::ControlKind::RADIO && c.row->id != id)
            static_cast<QPushButton*>(c.widget)->setChecked(false);
    OnCommand(id, 0);
}

void CCalcDlg::LoadKeymap() {
    // Once, when the window first becomes active: keys come only to an active window, and
    // the window has been mapped by then, so neither the start nor the first key waits.
    if (m_keymapLoaded) return;
    m_keymapLoaded = true;
    // On Wayland the mapper follows the compositor's keymap by itself.
    if (!m_keyMapper.LoadFromX11()) {
        m_keyMapper.LoadFromWayland();
        return;
    }
    m_keymapWatcher =
        std::make_unique<CKeymapWatcher>(m_keyMapper.XkbEventBase(), [this] { m_keyMapper.LoadFromX11(); });
    qApp->installNativeEventFilter(m_keymapWatcher.get());
}

bool CCalcDlg::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) LoadKeymap();
    return CTemplateDialog::event(event);
}

bool CCalcDlg::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // The same key comes first for the native window, which is no widget; keys of other
    // windows (the about box, open menus) and of the menu bar in keyboard mode are theirs.
    const auto* w = qobject_cast<const QWidget*>(watched);
    if (!w || w->window() != this || qobject_cast<const QMenuBar*>(w)) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    LoadKeymap(); // in case a key comes before the activation
    const int vk = m_keyMapper.VirtualKeyFor(*key);
    const bool press = type == QEvent::KeyPress;
    // The clipboard keys first: the display's own copy and paste would take them.
    if (const std::optional<ClipboardAction> action = FindClipboardKey(vk, HeldModifiers(*key))) {
        if (press) m_clipboard->Run(*action);
    } else {
        // Alt turns a key into a system key (menu mnemonics), which the table never sees.
        if ((key->modifiers() & Qt::AltModifier) || !IsTableKey(vk)) return false;
        if (press) {
            RunKey(*this, vk);
            PaintNow();
        }
    }
    // The release of a table key is consumed too: the focused control never saw its press,
    // and a line edit would repaint its cursor for it, a second paint for one key.
    event->accept(); // for ShortcutOverride: no shortcut may take the key
    return true;
}

void CCalcDlg::PaintNow() {
    // What the key changed is painted before the next event is taken, in one pass.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void CCalcDlg::setVisible(bool visible) {
    CTemplateDialog::setVisible(visible);
    // Showing a dialog hands its focus widget a focus-in "by Tab", and a line edit selects
    // its text then; the display shows its number unselected, in blue.
    if (auto* display = DlgItem<QLineEdit>(IDC_DISPLAY); visible && display) display->deselect();
}

void CCalcDlg::closeEvent(QCloseEvent* event) {
    // The close box is a system command that reaches the window; its default is cancel.
    if (OnSysCommand(kScClose))
        event->ignore();
    else
        CTemplateDialog::closeEvent(event);
}

std::string CCalcDlg::ReadDisplay() const {
    return DlgItem<QLineEdit>(IDC_DISPLAY)->text().toStdString();
}

void CCalcDlg::WriteDisplay(std::string_view text) {
    DlgItem<QLineEdit>(IDC_DISPLAY)->setText(FromText(text));
}

void CCalcDlg::WriteMemoryDisplay(std::string_view text) {
    DlgItem<QLineEdit>(IDC_MEMORY_DISPLAY)->setText(FromText(text));
}

int CCalcDlg::AppendTapeLine(std::string_view line) {
    auto* tape = DlgItem<QListWidget>(IDC_TAPE);
    tape->addItem(FromText(line));
    return tape->count() - 1;
}

int CCalcDlg::DropOldestTapeLine() {
    auto* tape = DlgItem<QListWidget>(IDC_TAPE);
    delete tape->takeItem(0);
    return tape->count();
}

void CCalcDlg::ShowTapeLine(int index) {
    auto* tape = DlgItem<QListWidget>(IDC_TAPE);
    if (QListWidgetItem* item = tape->item(index)) tape->scrollToItem(item);
}

void CCalcDlg::SetUnitButton(int id, bool checked) {
    DlgItem<QPushButton>(id)->setChecked(checked);
}

void CCalcDlg::SetDisplayFont(std::string_view faceName) {
    m_fontDisplay = DefaultHeightFont(faceName);
    GetDlgItem(IDC_DISPLAY)->setFont(m_fontDisplay);
}

} // namespace kesvo
