// The controls of the templates that Qt has no exact match for.
#pragma once

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <utility>

namespace kesvo {

// A push-like auto radio button (BS_AUTORADIOBUTTON | BS_PUSHLIKE): it stays pushed in while
// checked, and a click only ever checks it. Clearing the other buttons of its group is the
// window's job, before the click's command runs.
class CPushLikeRadio : public QPushButton {
public:
    explicit CPushLikeRadio(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setCheckable(true);
    }

protected:
    void nextCheckState() override { setChecked(true); }
    // Pushed in, the face takes the theme's selection colour, at least 3:1 against a raised
    // face: a sunken face alone can hardly be told from a raised one in a dark theme.
    void paintEvent(QPaintEvent* event) override;
};

// A static text with SS_NOTIFY: a click on it is a command. Plain text, so the pointer
// keeps its normal shape.
class CNotifyLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A control that takes no text from an input method. Qt 6 lets a read-only line edit (and
// any item view) answer that it accepts input-method text, and the input method then takes
// every key into its composition before the window's key table sees it, and commits into
// the control behind the engine's back. Saying no here sends the keys straight on.
template <class Control> class CNoInputMethod : public Control {
public:
    template <class... Args> explicit CNoInputMethod(Args&&... args) : Control(std::forward<Args>(args)...) {
        this->setAttribute(Qt::WA_InputMethodEnabled, false);
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        return query == Qt::ImEnabled ? QVariant(false) : Control::inputMethodQuery(query);
    }

protected:
    void inputMethodEvent(QInputMethodEvent* event) override { event->ignore(); }
};

// The read-only displays and list boxes (the tape): only the program writes them.
using CReadOnlyEdit = CNoInputMethod<QLineEdit>;
using CReadOnlyList = CNoInputMethod<QListWidget>;

} // namespace kesvo
