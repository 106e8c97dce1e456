#include "line_picture_delegate.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace kesvo {
namespace {

constexpr QStyle::State kDrawnEveryTime =
    QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Editing;

// A picture copied to a fraction of a pixel would be resampled.
bool OnWholePixels(const QTransform& t) {
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy());
}

// A style sheet may give the list a background of its own, or the lines one that the list's
// background shows through; the picture's background is the palette's.
bool StyledBySheet(const QWidget* w) {
    return w && w->style()->inherits("QStyleSheetStyle");
}

} // namespace

void CLinePictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QPalette::ColorGroup group = o.palette.currentColorGroup();
    const QBrush& base = o.palette.brush(group, QPalette::Base);
    const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const bool plain = !(o.state & kDrawnEveryTime) && o.features == QStyleOptionViewItem::HasDisplay &&
                       o.backgroundBrush.style() == Qt::NoBrush && base.style() == Qt::SolidPattern &&
                       base.color().alpha() == 255 && scale == std::floor(scale) && o.rect.isValid() &&
                       OnWholePixels(painter->transform()) && !StyledBySheet(o.widget);
    if (!plain) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const PictureKey key{o.text,
                         o.rect.size(),
                         static_cast<unsigned>(o.state),
                         o.palette.cacheKey(),
                         o.font,
                         static_cast<int>(o.displayAlignment),
                         scale};
    if (const QPixmap* picture = m_pictures.object(key)) {
        painter->drawPixmap(o.rect.topLeft(), *picture);
        return;
    }
    auto* picture = new QPixmap(o.rect.size() * scale);
    picture->setDevicePixelRatio(scale);
    picture->fill(base.color());
    QPainter p(picture);
    QStyleOptionViewItem at(option);
    at.rect.moveTopLeft(QPoint(0, 0));
    QStyledItemDelegate::paint(&p, at, index);
    p.end();
    painter->drawPixmap(o.rect.topLeft(), *picture);
    m_pictures.insert(key, picture); // the cache owns it from here
}

} // namespace kesvo
