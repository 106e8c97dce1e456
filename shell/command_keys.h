// The keyboard keys that run a command: the rows of the key table whose handler is the one
// that the command table binds to the id. Toolkit-free; both windows build their buttons'
// tooltips from it, so that a tooltip can never name a key that does something else.
#pragma once

#include "command_table.h"
#include "key_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace kesvo {

// The key names, in key-table order; empty for an id without a command or without a key.
template <class Dlg> std::vector<const char*> KeyNamesForCommand(int id) {
    std::vector<const char*> names;
    for (const CommandEntry<Dlg>& c : kCommandTable<Dlg>)
        if (c.id == id)
            for (const KeyEntry<Dlg>& k : kKeyTable<Dlg>)
                if (k.handler == c.handler) names.push_back(k.keyName);
    return names;
}

// A button's tooltip in UTF-8: its caption and the keys that press it, e.g. "√ (S)";
// empty when no key does.
template <class Dlg> std::string ButtonToolTip(std::string_view caption, int id) {
    std::string keys;
    for (const char* name : KeyNamesForCommand<Dlg>(id))
        keys += (keys.empty() ? "" : ", ") + std::string(name);
    return keys.empty() ? std::string() : std::string(caption) + " (" + keys + ")";
}

} // namespace kesvo
