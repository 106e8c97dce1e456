#include "dialog_template.h"

#include "dialog_units.h"
#include "line_picture_delegate.h"
#include "program_icon.h"
#include "template_controls.h"
#include "template_font.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace kesvo {
namespace {

// The Win32 style bits that the templates use and that change what Qt is asked for.
constexpr std::uint32_t WS_VISIBLE_ = 0x10000000;
constexpr std::uint32_t WS_CAPTION_ = 0x00C00000;
constexpr std::uint32_t WS_BORDER_ = 0x00800000;
constexpr std::uint32_t WS_SYSMENU_ = 0x00080000;
constexpr std::uint32_t WS_MINIMIZEBOX_ = 0x00020000;
constexpr std::uint32_t WS_MAXIMIZEBOX_ = 0x00010000;
constexpr std::uint32_t WS_TABSTOP_ = 0x00010000; // on controls
constexpr std::uint32_t WS_EX_APPWINDOW_ = 0x00040000;
constexpr std::uint32_t WS_EX_RIGHT_ = 0x00001000;
constexpr std::uint32_t BS_TYPEMASK_ = 0x0000000F;
constexpr std::uint32_t BS_DEFPUSHBUTTON_ = 0x00000001;
constexpr std::uint32_t ES_READONLY_ = 0x00000800;
constexpr std::uint32_t LBS_NOSEL_ = 0x00004000;
constexpr std::uint32_t LBS_DISABLENOSCROLL_ = 0x00001000;
constexpr std::uint32_t SS_CENTERIMAGE_ = 0x00000200;

struct StyleFlag {
    std::uint32_t style;
    Qt::WindowType flag;
};
constexpr StyleFlag kWindowStyleFlags[] = {
    {WS_CAPTION_, Qt::WindowTitleHint},
    {WS_SYSMENU_, Qt::WindowSystemMenuHint},
    {WS_SYSMENU_, Qt::WindowCloseButtonHint},
    {WS_MINIMIZEBOX_, Qt::WindowMinimizeButtonHint},
    {WS_MAXIMIZEBOX_, Qt::WindowMaximizeButtonHint},
};

Qt::FocusPolicy FocusFor(const res::ControlTemplate& c) {
    // A control without WS_TABSTOP still takes the focus when clicked.
    return (c.style & WS_TABSTOP_) ? Qt::StrongFocus : Qt::ClickFocus;
}

// A read-only edit is drawn on the dialog's background, as Windows draws it.
void SetReadOnlyField(QLineEdit& edit, const QPalette& dialog) {
    QPalette p = edit.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, dialog.color(group, QPalette::Window));
    edit.setPalette(p);
}

QString Text(const res::ControlTemplate& c) {
    return QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size()));
}

QWidget* CreatePush(const res::ControlTemplate& c, QWidget* parent) {
    auto* b = new QPushButton(Text(c), parent);
    // BS_PUSHBUTTON never becomes the default button; BS_DEFPUSHBUTTON is it.
    b->setAutoDefault(false);
    b->setDefault((c.style & BS_TYPEMASK_) == BS_DEFPUSHBUTTON_);
    b->setFocusPolicy(FocusFor(c));
    return b;
}

QWidget* CreateRadio(const res::ControlTemplate& c, QWidget* parent) {
    auto* b = new CPushLikeRadio(Text(c), parent);
    b->setAutoDefault(false);
    b->setFocusPolicy(FocusFor(c));
    return b;
}

QWidget* CreateGroupBox(const res::ControlTemplate& c, QWidget* parent) {
    return new QGroupBox(Text(c), parent);
}

QWidget* CreateEdit(const res::ControlTemplate& c, QWidget* parent) {
    // A read-only edit is the program's own read-out, which takes no text from an input method.
    auto* e = (c.style & ES_READONLY_) ? new CReadOnlyEdit(Text(c), parent) : new QLineEdit(Text(c), parent);
    e->setFrame(c.style & WS_BORDER_);
    e->setAlignment(((c.exStyle & WS_EX_RIGHT_) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    e->setFocusPolicy(FocusFor(c));
    if (c.style & ES_READONLY_) {
        e->setReadOnly(true);
        SetReadOnlyField(*e, parent->palette());
    }
    return e;
}

QWidget* CreateListBox(const res::ControlTemplate& c, QWidget* parent) {
    auto* l = new CReadOnlyList(parent);
    l->setUniformItemSizes(true);
    l->setItemDelegate(new CLinePictureDelegate(l));
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setVerticalScrollBarPolicy((c.style & LBS_DISABLENOSCROLL_) ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAsNeeded);
    if (c.style & LBS_NOSEL_) {
        l->setSelectionMode(QAbstractItemView::NoSelection);
        l->setFocusPolicy(Qt::NoFocus); // no focus frame around a line that cannot be chosen
    }
    return l;
}

QWidget* CreateStatic(const res::ControlTemplate& c, QWidget* parent) {
    constexpr std::uint32_t SS_NOTIFY_ = 0x00000100;
    QLabel* l = (c.style & SS_NOTIFY_) ? new CNotifyLabel(Text(c), parent) : new QLabel(Text(c), parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | ((c.style & SS_CENTERIMAGE_) ? Qt::AlignVCenter : Qt::AlignTop));
    return l;
}

QWidget* CreateIcon(const res::ControlTemplate&, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setPixmap(ProgramIcon().pixmap(32, 32));
    return l;
}

struct KindFactory {
    res::ControlKind kind;
    QWidget* (*create)(const res::ControlTemplate&, QWidget*);
};
constexpr KindFactory kFactories[] = {
    {res::ControlKind::PUSH, CreatePush},         {res::ControlKind::RADIO, CreateRadio},
    {res::ControlKind::GROUPBOX, CreateGroupBox}, {res::ControlKind::EDIT, CreateEdit},
    {res::ControlKind::LISTBOX, CreateListBox},   {res::ControlKind::STATIC, CreateStatic},
    {res::ControlKind::ICON, CreateIcon},
};

QWidget* CreateControl(const res::ControlTemplate& c, QWidget* parent) {
    for (const KindFactory& f : kFactories)
        if (f.kind == c.kind) return f.create(c, parent);
    return nullptr;
}

} // namespace

Qt::WindowFlags WindowFlagsFor(std::uint32_t style, std::uint32_t exStyle) {
    // A taskbar entry needs a normal top-level window; a plain dialog is transient.
    Qt::WindowFlags flags = (exStyle & WS_EX_APPWINDOW_) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint;
    for (const StyleFlag& s : kWindowStyleFlags)
        if ((style & s.style) == s.style) flags |= s.flag;
    return flags;
}

CTemplateDialog::CTemplateDialog(const res::DialogTemplate& tmpl, QMenuBar* menuBar, QWidget* parent)
    : QDialog(parent), m_template(tmpl), m_client(new QWidget(this)) {
    setWindowFlags(WindowFlagsFor(tmpl.style, tmpl.exStyle));
    setWindowTitle(QString::fromUtf8(tmpl.caption.data(), static_cast<qsizetype>(tmpl.caption.size())));
    const QFont font = TemplateFont(tmpl.fontFace, tmpl.fontPoint);
    setFont(font);
    const DialogUnits du(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize); // DS_MODALFRAME: no resizing
    if (menuBar) layout->setMenuBar(menuBar);
    m_client->setFixedSize(du.size(tmpl.w, tmpl.h));
    layout->addWidget(m_client);

    m_controls.reserve(tmpl.controls.size());
    for (const res::ControlTemplate& c : tmpl.controls) {
        QWidget* w = CreateControl(c, m_client);
        w->setGeometry(du.rect(c.x, c.y, c.w, c.h));
        if (c.kind == res::ControlKind::ICON) w->resize(32, 32); // SS_ICON takes the icon's size
        m_controls.push_back({&c, w});
    }
    // Template order is z-order with the first control on top; in Qt the last created is.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) it->widget->raise();

    // A visible template opens where it says; the others are placed by their owner. The
    // move keeps QDialog from centring the window itself; the frame is placed when shown.
    if (tmpl.style & WS_VISIBLE_) {
        m_openAt = du.rect(tmpl.x, tmpl.y, 0, 0).topLeft();
        move(*m_openAt);
    }
}

namespace {

// Places a window's frame the moment before the window is mapped. QWidget::move of a
// window that is not mapped yet places its client area (X11 static gravity), since the
// frame is unknown until the window manager draws it: the title bar would sit above the
// point. QWindow::setFramePosition asks the manager to put the frame there instead, but
// showing a widget sets the window's geometry again and with it the client-area rule; the
// window's own show event comes after that and before the mapping.
class CFramePlacer : public QObject {
public:
    CFramePlacer(QWindow* window, const QPoint& at) : QObject(window), m_at(at) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            static_cast<QWindow*>(watched)->setFramePosition(m_at);
            deleteLater();
        }
        return false;
    }

private:
    QPoint m_at;
};

} // namespace

void CTemplateDialog::MoveFrameTo(const QPoint& p) {
    QWindow* w = windowHandle();
    if (!w) {
        move(p);
    } else if (w->isVisible()) {
        w->setFramePosition(p);
    } else {
        delete m_framePlacer; // the latest position wins
        m_framePlacer = new CFramePlacer(w, p);
    }
}

void CTemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_openAt && !event->spontaneous()) {
        MoveFrameTo(*m_openAt);
        m_openAt.reset();
    }
}

void CTemplateDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    for (const DialogControl& c : m_controls) {
        if (auto* edit = qobject_cast<QLineEdit*>(c.widget); edit && edit->isReadOnly())
            SetReadOnlyField(*edit, palette());
        OnCtlColor(*c.widget, c.row->id);
    }
}

QWidget* CTemplateDialog::GetDlgItem(int id) const {
    for (const DialogControl& c : m_controls)
        if (c.row->id == id) return c.widget;
    return nullptr;
}

} // namespace kesvo
