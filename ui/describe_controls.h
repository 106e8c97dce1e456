// Puts the accessible names, descriptions and tooltips on the calculator window's controls.
#pragma once

namespace kesvo {

class CCalcDlg;

void DescribeControls(CCalcDlg& dlg);

} // namespace kesvo
