#include "template_font.h"

#include "dialog_units.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace kesvo {
namespace {

// Windows face → installed faces, best first. VL Gothic is small and has the metrics of
// the original (7 × 13 base units at 10 points); the IPA and Noto faces are fallbacks.
struct Substitute {
    const char* face;
    const char* installed[3];
};
constexpr Substitute kSubstitutes[] = {
    {"ＭＳ ゴシック", {"VL Gothic", "IPAGothic", "Noto Sans Mono CJK JP"}},
    {"ＭＳ Ｐゴシック", {"VL PGothic", "IPAPGothic", "Noto Sans CJK JP"}},
};

// CreateFont with height 0 leaves the height to the font mapper; 12 points is the size
// taken here, which fills the main display's 16 dialog units as the original does.
constexpr int kDefaultPoints = 12;
constexpr int kWindowsDpi = 96;

int LogicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : kWindowsDpi;
}

// The installed face that stands for a template face, asked for by its own name: a QFont
// of a family that is not installed sends Qt through fontconfig's fallback search over
// every installed font for each new size and script, the largest cost of the start-up.
// The families are read once: QFontDatabase::hasFamily asks fontconfig to resolve the
// name as an alias on every call.
QString InstalledFace(std::string_view face) {
    static const QStringList installed = QFontDatabase::families();
    const QString name = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    for (const Substitute& s : kSubstitutes) {
        if (name != QString::fromUtf8(s.face)) continue;
        for (const char* f : s.installed)
            if (installed.contains(QLatin1String(f), Qt::CaseInsensitive)) return QString::fromLatin1(f);
    }
    return name;
}

} // namespace

void InstallFontSubstitutes() {
    static const bool done = [] {
        for (const Substitute& s : kSubstitutes) {
            QStringList faces;
            for (const char* f : s.installed) faces << QString::fromLatin1(f);
            QFont::insertSubstitutions(QString::fromUtf8(s.face), faces);
        }
        return true;
    }();
    (void)done;
}

QFont TemplateFont(std::string_view face, int points) {
    InstallFontSubstitutes();
    QFont font(InstalledFace(face));
    font.setPixelSize(DialogUnits::MulDiv(points, LogicalDpi(), 72));
    // Unhinted outlines: the advances stay the design widths that slight hinting uses as
    // well (full hinting would round them up and elide the tape's lines), and FreeType's
    // auto-hinter does not scan the whole of a large Japanese face at start.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont DefaultHeightFont(std::string_view face) {
    return TemplateFont(face, kDefaultPoints);
}

} // namespace kesvo
