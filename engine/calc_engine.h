// The calculator engine: the calculator state and every key operation of the main
// window. The window class CCalcDlg of each window layer derives from CCalcEngine, so
// these handlers are its members; the engine reaches the window only through IWindowOps.
#pragma once

#include "window_ops.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kesvo {

// Process-wide: 1 until the first InitCalculatorState has checked the Pa button.
extern std::int32_t g_bFirstInit;

class CCalcEngine {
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
    int CurrentUnit() const;

public:
    // The calculator state, in this order. Flags hold 0 or 1.
    std::string m_strDisplay;
    std::int32_t m_bError = 0;
    std::int32_t m_bPoint = 0;
    std::int32_t m_bExpMode = 0;
    std::int32_t m_bAwaitExpSign = 0;
    std::int32_t m_bAwaitExpDigit = 0;
    std::int32_t m_bNewEntry = 0;
    std::int32_t m_bOpAdd = 0;
    std::int32_t m_bOpSub = 0;
    std::int32_t m_bOpMul = 0;
    std::int32_t m_bOpDiv = 0;
    std::int32_t m_bUnitPa = 1;
    std::int32_t m_bUnitMbar = 0;
    std::int32_t m_bUnitTorr = 0;
    std::int32_t m_bUnitAtm = 0;
    double m_dAccum = 0.0;
    double m_dMemory = 0.0;
    std::int32_t m_nMantDigits = 0;
    std::int32_t m_nExpDigits = 0;
    // Set while the display holds an operand that "√", "MR", a unit conversion or
    // "+/-" on a result put there: an operator key then evaluates it instead of
    // replacing the pending operator.
    std::int32_t m_bOperandShown = 0;
};

} // namespace kesvo
