// What assistive technology is told about the calculator's controls: a name and a
// description for each, by control id. Toolkit-free: a window layer puts them on its
// controls, and the end-to-end tests look the read-outs up by these names.
#pragma once

#include <span>

namespace kesvo {

struct ControlDescription {
    int id;
    const char* name;        // what a screen reader calls the control
    const char* description; // what it does or shows
};

// Every described control of the calculator window, buttons and read-outs.
std::span<const ControlDescription> ControlDescriptions();

} // namespace kesvo
