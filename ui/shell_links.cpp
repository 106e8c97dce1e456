#include "shell_links.h"

#include "kesvo_config.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kesvo {

void OpenHomePage() {
    // Returns at once; whether a browser came up is not the calculator's business.
    QDesktopServices::openUrl(QUrl(QStringLiteral(KESVO_HOMEPAGE_URL)));
}

QString HelpPagePath() {
    // KESVO_HELP_FROM_BINDIR is the installed page relative to the installed program, so
    // an installation can be moved; KESVO_HELP_SOURCE serves a program run from the build.
    const QString candidates[] = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/" KESVO_HELP_FROM_BINDIR),
        QStringLiteral(KESVO_HELP_SOURCE),
    };
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        if (info.isFile()) return info.canonicalFilePath();
    }
    return {};
}

void OpenHelpPage() {
    const QString path = HelpPagePath();
    if (!path.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace kesvo
