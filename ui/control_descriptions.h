// What assistive technology is told about the calculator's controls: a name and a
// description for each, by control id, and for the buttons a tooltip with their keys.
#pragma once

#include <QString>
#include <span>

namespace kesvo {

class CCalcDlg;

struct ControlDescription {
    int id;
    const char* name;        // what a screen reader calls the control
    const char* description; // what it does or shows
};

// Every described control of the calculator window, buttons and read-outs.
std::span<const ControlDescription> ControlDescriptions();
// The entry of one control, or nullptr.
const ControlDescription* FindControlDescription(int id);

// The caption and the keys that press the button, e.g. "√ (S)"; empty when no key does.
QString ButtonToolTip(const QString& caption, int id);

// Puts the names, descriptions and tooltips on the window's controls.
void DescribeControls(CCalcDlg& dlg);

} // namespace kesvo
