// The application's style: the desktop's own, minus the image files it would read at start.
// The first image that Qt reads from a file has every installed image plugin loaded to
// probe it; widgets ask for their standard icons when they are made (the menu bar for the
// button that shows the menus that do not fit), and Fusion draws a group box's frame from
// a picture. A calculator whose window never draws those icons should not pay for them.
#pragma once

#include <QProxyStyle>

namespace kesvo {

class CAppStyle : public QProxyStyle {
public:
    // The style that the application would have chosen (-style, QT_STYLE_OVERRIDE or the
    // desktop's).
    CAppStyle() = default;

    // Standard icons asked for without an option are read when first drawn.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    // Under Fusion a group box's frame is the etched rectangle of a Windows group box,
    // drawn with lines where Fusion would draw its picture.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace kesvo
