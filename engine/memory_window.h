// The window operations in memory: two texts, a list of lines, four check states.
#pragma once

#include "units.h"
#include "window_ops.h"

#include <array>
#include <deque>
#include <string>

namespace kesvo {

class CMemoryWindow final : public IWindowOps {
public:
    std::string display;
    std::string memoryDisplay;
    std::deque<std::string> tape;
    std::array<bool, units::kUnitCount> unitChecked{}; // Pa, mbar, Torr, atm
    int shownTapeLine = -1;
    std::string displayFont;

    std::string ReadDisplay() const override { return display; }
    void WriteDisplay(std::string_view text) override { display.assign(text); }
    void WriteMemoryDisplay(std::string_view text) override { memoryDisplay.assign(text); }
    int AppendTapeLine(std::string_view line) override {
        tape.emplace_back(line);
        return static_cast<int>(tape.size()) - 1;
    }
    int DropOldestTapeLine() override {
        if (!tape.empty()) tape.pop_front();
        return static_cast<int>(tape.size());
    }
    void ShowTapeLine(int index) override { shownTapeLine = index; }
    void SetUnitButton(int id, bool checked) override;
    void SetDisplayFont(std::string_view faceName) override { displayFont.assign(faceName); }

    // The checked unit button's index (0 Pa .. 3 atm), or -1 when none or several are.
    int CheckedUnit() const;
};

} // namespace kesvo
