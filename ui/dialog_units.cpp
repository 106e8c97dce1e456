#include "dialog_units.h"

#include <QFontMetrics>
#include <cstdint>

namespace kesvo {

DialogUnits::DialogUnits(const QFont& font) {
    // GDI's average width: the advance of the 52 Latin letters, halved and rounded.
    const QFontMetrics fm(font);
    const int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = (letters / 26 + 1) / 2;
    m_baseY = fm.height(); // ascent + descent, as tmHeight
}

int DialogUnits::MulDiv(int a, int b, int c) {
    const std::int64_t p = std::int64_t{a} * b;
    const std::int64_t half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

QRect DialogUnits::rect(int x, int y, int w, int h) const {
    return {MulDiv(x, m_baseX, 4), MulDiv(y, m_baseY, 8), MulDiv(w, m_baseX, 4), MulDiv(h, m_baseY, 8)};
}

QSize DialogUnits::size(int w, int h) const {
    return {MulDiv(w, m_baseX, 4), MulDiv(h, m_baseY, 8)};
}

} // namespace kesvo
