#include "app_style.h"

#include <QGroupBox>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <qdrawutil.h>

namespace kesvo {
namespace {

// An icon engine that asks the base style for the real icon the first time any of it is
// needed, then answers from that icon.
class CDeferredIconEngine : public QIconEngine {
public:
    CDeferredIconEngine(const QProxyStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : m_style(const_cast<QProxyStyle*>(style)), m_which(which), m_widget(const_cast<QWidget*>(widget)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("kesvo-deferred"); }
    QIconEngine* clone() const override {
        auto* copy = new CDeferredIconEngine(m_style, m_which, m_widget);
        copy->m_icon = m_icon;
        copy->m_loaded = m_loaded;
        return copy;
    }

private:
    const QIcon& icon() {
        if (!m_loaded) {
            m_loaded = true;
            // A style that is gone leaves no icon; the widget may be gone too.
            if (m_style) m_icon = m_style->baseStyle()->standardIcon(m_which, nullptr, m_widget.data());
        }
        return m_icon;
    }

    // Guarded, not owned (QPointer holds no const objects; neither is changed here).
    QPointer<QProxyStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<QWidget> m_widget;
    QIcon m_icon;
    bool m_loaded = false;
};

} // namespace

QIcon CAppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // An option describes the widget at the time of asking and may change the icon: such
    // a request is answered at once, as the base style would.
    if (option) return QProxyStyle::standardIcon(icon, option, widget);
    return QIcon(new CDeferredIconEngine(this, icon, widget));
}

void CAppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_FrameGroupBox || !frame || !painter ||
        baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion hands over the whole box and keeps its frame below the title: the same place.
    constexpr int kFusionFrameMargin = 3;
    int top = kFusionFrameMargin;
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    if (!box || box->isCheckable() || !box->title().isEmpty())
        top += qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                    frame->fontMetrics.height());
    const QRect r = frame->rect.adjusted(0, top, 0, 0);
    if (frame->features & QStyleOptionFrame::Flat)
        qDrawShadeLine(painter, r.left(), r.top() + 1, r.right(), r.top() + 1, frame->palette, true, 1, 0);
    else
        qDrawShadeRect(painter, r, frame->palette, true, 1, 0);
}

} // namespace kesvo
