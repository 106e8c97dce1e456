// Dialog units to pixels, the way Windows maps a dialog template: the base units come from
// the dialog font's average character width and its height, and each coordinate is
// scaled with MulDiv (x * baseX / 4, y * baseY / 8, rounded).
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace kesvo {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }
    QRect rect(int x, int y, int w, int h) const;
    QSize size(int w, int h) const;

    // Windows' MulDiv: a * b / c, rounded half away from zero.
    static int MulDiv(int a, int b, int c);

private:
    int m_baseX;
    int m_baseY;
};

} // namespace kesvo
