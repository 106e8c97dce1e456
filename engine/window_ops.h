// The window operations: the only way the calculator engine reaches its window.
// The Qt and Win32 window layers implement them on real controls; CMemoryWindow
// implements them in memory for kesvo-keys, the tests, the fuzzers and the benchmarks.
#pragma once

#include <string>
#include <string_view>

namespace kesvo {

class IWindowOps {
public:
    virtual ~IWindowOps() = default;

    // Main display IDC_DISPLAY: the whole text last written.
    virtual std::string ReadDisplay() const = 0;
    virtual void WriteDisplay(std::string_view text) = 0;
    // Memory display IDC_MEMORY_DISPLAY: written only, never read back.
    virtual void WriteMemoryDisplay(std::string_view text) = 0;
    // Tape IDC_TAPE: appends at the end and returns the new line's zero-based index.
    virtual int AppendTapeLine(std::string_view line) = 0;
    // Deletes the line at index 0 and returns the number of lines left.
    virtual int DropOldestTapeLine() = 0;
    // Scrolls the line at the index into view; the tape draws no selection.
    virtual void ShowTapeLine(int index) = 0;
    // One of IDC_UNIT_PA .. IDC_UNIT_ATM pushed in (checked) or out.
    virtual void SetUnitButton(int id, bool checked) = 0;
    // The main display's font, by face name (UTF-8), at the default height.
    virtual void SetDisplayFont(std::string_view faceName) = 0;
};

} // namespace kesvo
