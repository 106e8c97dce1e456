// The two controls of the templates that Qt has no exact match for.
#pragma once

#include <QLabel>
#include <QPushButton>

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

} // namespace kesvo
