#include "template_controls.h"

#include <QMouseEvent>

namespace kesvo {

void CNotifyLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

} // namespace kesvo
