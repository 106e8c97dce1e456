// The calculator engine: it holds the calculator state (CalcState) and has every key
// operation of the main window. The window class CCalcDlg of each window layer derives
// from CCalcEngine, so these handlers are its members; the engine reaches the window only
// through IWindowOps.
#pragma once

#include "calc_state.h"
#include "units.h"
#include "window_ops.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kesvo {

// Process-wide: 1 until the first InitCalculatorState has checked the Pa button.
extern std::int32_t g_bFirstInit;

class CCalcEngine : public CalcState {
public:
    explicit CCalcEngine(IWindowOps& window) : m_window(window) {}
    CCalcEngine(const CCalcEngine&) = delete;
    CCalcEngine& operator=(const CCalcEngine&) = delete;
    virtual ~CCalcEngine() = default;

    // Start state, clear keys.
    void InitCalculatorState();
    void OnClear();
    void OnAllClear();
    void ShowMemory();

    // Display text codec. TrimNumberText (and so FormatNumber) sets m_bError on a "#".
    std::string FormatNumber(double value);
    std::string TrimNumberText(std::string text);
    static double ParseNumber(std::string_view text);

    // Number entry.
    void ResetDisplay();
    void EnterDigit(int digit);
    void OnDigit0();
    void OnDigit1();
    void OnDigit2();
    void OnDigit3();
    void OnDigit4();
    void OnDigit5();
    void OnDigit6();
    void OnDigit7();
    void OnDigit8();
    void OnDigit9();
    void OnPoint();
    void OnExp();
    void OnSign();

    // Arithmetic.
    void OnAdd();
    void OnSub();
    void OnMul();
    void OnDiv();
    void OnEqual();
    void OnPercent();
    void OnSqrt();

    // Memory register.
    void OnMemClear();
    void OnMemRecall();
    void OnMemAdd();
    void OnMemSub();

    // Pressure units.
    void OnUnitPa();
    void OnUnitMbar();
    void OnUnitTorr();
    void OnUnitAtm();

    // Read-only views of the state.
    const CalcState& State() const { return *this; }
    units::Unit CurrentUnit() const;
    // The pending operator as the tape writes it ('+', '-', '*', '/'), or '\0' for none.
    char PendingOperator() const;

protected:
    void ApplyPending(bool recordBare);
    void AddTapeLine(char op);

    IWindowOps& m_window;

private:
    // Shared steps of the handlers.
    void PressOperator(std::int32_t CCalcEngine::*opFlag, char exponentSign);
    void ChangeUnit(int target);
    void ShowResult();
    void EndEntry();
    void ClearOperators();
    void ClearEntry();
};

} // namespace kesvo
