// A menu bar built from a menu of the resource data. Each item carries its command id;
// choosing it calls onCommand with that id.
#pragma once

#include "resources.h"

#include <QMenuBar>
#include <functional>
#include <span>

namespace kesvo {

QMenuBar* CreateMenuBar(std::span<const res::MenuEntry> menu, QWidget* parent,
                        const std::function<void(int id)>& onCommand);

// The command id that an item of such a menu bar carries; 0 for others.
int CommandIdOf(const QAction* action);

} // namespace kesvo
