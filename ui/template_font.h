// The fonts that the resource data names ("ＭＳ ゴシック", "ＭＳ Ｐゴシック") on a Linux
// desktop: the faces are mapped to an installed Japanese gothic of the same pitch, so that
// the metrics, and with them the dialog layout and the tape's columns, come out as on
// Windows.
#pragma once

#include <QFont>
#include <string_view>

namespace kesvo {

// Maps the Windows face names to installed fonts. Cheap and idempotent; TemplateFont
// calls it, so a window never sees an unmapped face.
void InstallFontSubstitutes();

// A template font: face (UTF-8) at a size in points, converted to pixels at the screen's
// logical resolution as Windows does (lfHeight = -MulDiv(points, dpi, 72)).
QFont TemplateFont(std::string_view face, int points);

// The face at the font mapper's default height (CreateFont with height 0).
QFont DefaultHeightFont(std::string_view face);

} // namespace kesvo
