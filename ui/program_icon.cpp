#include "program_icon.h"

#include <QImageReader>
#include <QPixmap>

namespace kesvo {
namespace {

// The built-in PNGs are read with Qt's own PNG reader, named outright: a file handed to
// QIcon::addFile is probed by every installed image plugin, each loaded for the purpose.
void AddBuiltInPng(QIcon& icon, const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    AddBuiltInPng(icon, QStringLiteral(":/kesvo/icons/kesvo-16.png"));
    AddBuiltInPng(icon, QStringLiteral(":/kesvo/icons/kesvo-32.png"));
    return icon;
}

} // namespace kesvo
