#include "program_icon.h"

namespace kesvo {

QIcon ProgramIcon() {
    // The files are only named here; Qt reads them when a size is first drawn.
    QIcon icon;
    icon.addFile(QStringLiteral(":/kesvo/icons/kesvo-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/kesvo/icons/kesvo-32.png"), QSize(32, 32));
    return icon;
}

} // namespace kesvo
