// Draws each line of a list box once, then from a picture of it.
#pragma once

#include <QCache>
#include <QFont>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace kesvo {

// A full tape moves every line up by one for each key: the list repaints all its visible
// lines, and laying their text out again (shaping, line breaking) is most of that paint.
// The style draws a line into an opaque picture the first time, with the list's own
// background, and later paints copy the picture: the same pixels, without the layout.
// Only plain lines are kept as pictures; a selected, focused or hovered line, a brush that
// is not a single colour, a style sheet or a fractional scale is drawn by the style every
// time.
class CLinePictureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // How many pictures are kept: more than a list box shows at once.
    static constexpr int kPictures = 64;

    // Everything a line's picture depends on: its text, size, state, colours, font and scale.
    struct PictureKey {
        QString text;
        QSize size;
        unsigned state;
        qint64 palette; // changes with any colour
        QFont font;
        int alignment;
        qreal scale;
        bool operator==(const PictureKey&) const = default;
    };
    friend size_t qHash(const PictureKey& k, size_t seed = 0) {
        return qHashMulti(seed, k.text, k.size.width(), k.size.height(), k.state, k.palette, k.font, k.scale);
    }

    mutable QCache<PictureKey, QPixmap> m_pictures{kPictures};
};

} // namespace kesvo
