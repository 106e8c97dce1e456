#include "memory_window.h"

#include "units.h"

#include <cstddef>

namespace kesvo {

void CMemoryWindow::SetUnitButton(int id, bool checked) {
    // Ids that are not unit buttons have no check state here.
    for (std::size_t i = 0; i < unitChecked.size(); ++i)
        if (units::kUnitButtonIds[i] == id) unitChecked[i] = checked;
}

int CMemoryWindow::CheckedUnit() const {
    int found = -1;
    for (std::size_t i = 0; i < unitChecked.size(); ++i) {
        if (!unitChecked[i]) continue;
        if (found != -1) return -1;
        found = static_cast<int>(i);
    }
    return found;
}

} // namespace kesvo
