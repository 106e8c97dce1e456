#include "template_controls.h"

#include "legible_colour.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kesvo {

namespace {

// The style lights a raised face with a gradient, in a dark theme up to a third lighter than
// its colour; the pushed-in face keeps its contrast against half as much again.
constexpr int kFaceShadePercent = 150;

// The face of a pushed-in button: the selection colour, or its nearest shade that tells
// from every shade of the raised face.
QColor PushedFace(const QPalette& p, QPalette::ColorGroup group) {
    const QColor raised = p.color(group, QPalette::Button);
    QColor face = p.color(group, QPalette::Highlight);
    for (const QColor& shade : {raised.lighter(kFaceShadePercent), raised})
        face = NearestWithContrast(face, shade, kMinStateContrast);
    return face;
}

} // namespace

void CPushLikeRadio::paintEvent(QPaintEvent* event) {
    if (!isChecked()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style's sunken bevel around a flat face in the selection colours, then the caption
    // and the focus frame, as the style draws a whole button.
    QStyleOptionButton option;
    initStyleOption(&option);
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QPalette::ColorGroup group = option.palette.currentColorGroup();
    const QColor face = PushedFace(option.palette, group);
    painter.fillRect(style()->subElementRect(QStyle::SE_PushButtonContents, &option, this), face);
    option.palette.setColor(
        QPalette::ButtonText,
        NearestWithContrast(option.palette.color(group, QPalette::HighlightedText), face, kMinTextContrast));
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        focus.backgroundColor = face;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CNotifyLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

} // namespace kesvo
